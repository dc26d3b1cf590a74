// The scene text compiler: scene text to a SceneDocument. The grammar is in scene_text.h.
// The first error stops compiling; it carries the line and column of the token at fault.
#include <optional>

#include "scene_text/op_catalog.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_text_lexer.h"
#include "scene_text/value_format.h"

namespace orvane::scenetext {
namespace {

struct ParseError {
    TextError error;
};

std::optional<NodeCategory> categoryByKeyword(std::string_view word) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        if (categoryInfo(static_cast<NodeCategory>(c)).keyword == word) return static_cast<NodeCategory>(c);
    return std::nullopt;
}

bool isUpperName(std::string_view word) { return !word.empty() && word[0] >= 'A' && word[0] <= 'Z'; }

class Parser {
public:
    explicit Parser(std::string_view text) : lexer_(text) { advance(); }

    void parseFile(SceneDocument& document) {
        while (token_.kind != TokenKind::End) parseNode(document);
    }

private:
    // ---- tokens -------------------------------------------------------------------------
    void advance() {
        token_ = lexer_.next();
        if (token_.kind == TokenKind::Error) fail(token_, token_.text);
    }

    [[noreturn]] void fail(const Token& at, std::string message) {
        throw ParseError{TextError{at.line, at.column, std::move(message)}};
    }

    static std::string describe(const Token& t) {
        switch (t.kind) {
        case TokenKind::Atom: return "'" + t.text + "'";
        case TokenKind::String: return "a string";
        case TokenKind::Equals: return "'='";
        case TokenKind::Open: return "'{'";
        case TokenKind::Close: return "'}'";
        case TokenKind::End: return "the end of the file";
        case TokenKind::Error: break;
        }
        return "an error";
    }

    void expect(TokenKind kind, const char* what) {
        if (token_.kind != kind) fail(token_, std::string("expected ") + what + ", found " + describe(token_));
        advance();
    }

    bool atAtom(std::string_view text) const { return token_.kind == TokenKind::Atom && token_.text == text; }

    // Reads "= VALUE" after a key word and returns the value's token.
    Token valueAfterEquals(const Token& key) {
        if (token_.kind != TokenKind::Equals) fail(token_, "expected '=' after '" + key.text + "'");
        advance();
        if (token_.kind != TokenKind::Atom) fail(token_, "expected a value after '" + key.text + "='");
        Token value = token_;
        advance();
        return value;
    }

    std::uint32_t word(const Token& t) {
        const auto bits = parseWord(t.text);
        if (!bits) fail(t, "'" + t.text + "' is not a value (a decimal float or 0x and up to 8 hex digits)");
        return *bits;
    }

    std::uint32_t number(const Token& t, std::uint32_t max, const char* what) {
        const auto value = parseUnsigned(t.text, max);
        if (!value) fail(t, "'" + t.text + "' is not " + what + " (0 to " + std::to_string(max) + ")");
        return *value;
    }

    template <typename List>
    void checkRoom(const List& list, const Token& at, const char* what) {
        if (list.count() >= MAX_RECORD_COUNT) fail(at, std::string("more than 255 ") + what);
    }

    // ---- nodes --------------------------------------------------------------------------
    void parseNode(SceneDocument& document) {
        const Token head = token_;
        const auto category = head.kind == TokenKind::Atom ? categoryByKeyword(head.text) : std::nullopt;
        if (!category)
            fail(head, "expected a node (texture, mesh, light, camera, clock or particles), found " + describe(head));
        checkRoom(document.list(*category), head, "records of one kind");
        advance();
        auto node = std::make_unique<SceneNode>();
        bool seenStart = false, seenEnd = false;
        while (atAtom("start") || atAtom("end")) {
            const Token key = token_;
            bool& seen = key.text == "start" ? seenStart : seenEnd;
            if (seen) fail(key, "'" + key.text + "' given twice");
            seen = true;
            advance();
            const std::uint32_t bits = word(valueAfterEquals(key));
            (key.text == "start" ? node->startTime : node->endTime) = std::bit_cast<float>(bits);
        }
        expect(TokenKind::Open, "'{' to open the node");
        const CategoryInfo& info = categoryInfo(*category);
        bool seenAnim = false, seenBuild = false;
        while (token_.kind != TokenKind::Close) {
            const Token section = token_;
            if (!atAtom("anim") && !atAtom("build"))
                fail(section, "expected 'anim', 'build' or '}', found " + describe(section));
            bool& seen = section.text == "anim" ? seenAnim : seenBuild;
            if (seen) fail(section, "'" + section.text + "' given twice in one node");
            seen = true;
            advance();
            parseSection(info, section.text == "anim" ? node->animOps : node->buildOps);
        }
        advance();
        document.list(*category).append(std::move(node));
    }

    void parseSection(const CategoryInfo& info, PtrList<Operation>& ops) {
        expect(TokenKind::Open, "'{' to open the list");
        while (token_.kind != TokenKind::Close) {
            checkRoom(ops, token_, "operations in one list");
            parseOperation(info, *ops.append(std::make_unique<Operation>()));
        }
        advance();
    }

    // ---- operations ---------------------------------------------------------------------
    // Reads "NAME" or "op N" and returns the type and its catalog entry (null for a number).
    std::pair<std::uint8_t, const OpInfo*> parseOpType(const CategoryInfo& info) {
        const Token head = token_;
        if (atAtom("op")) {
            advance();
            if (token_.kind != TokenKind::Atom) fail(token_, "expected a type number after 'op'");
            const auto type = static_cast<std::uint8_t>(number(token_, 255, "an operation type"));
            advance();
            return {type, findOp(info.category, type)};
        }
        if (head.kind != TokenKind::Atom || !isUpperName(head.text))
            fail(head, "expected an operation, found " + describe(head));
        const OpInfo* op = findOpByName(info.category, head.text);
        if (op == nullptr) fail(head, "unknown " + std::string(info.keyword) + " operation '" + head.text + "'");
        advance();
        return {op->type, op};
    }

    int paramIndex(const OpInfo* op, const Token& key) const {
        for (int i = 0; i < OP_PARAM_COUNT; ++i)
            if (key.text == "p" + std::to_string(i) ||
                (op != nullptr && !op->params[static_cast<std::size_t>(i)].empty() &&
                 op->params[static_cast<std::size_t>(i)] == key.text))
                return i;
        return -1;
    }

    const WordField* wordField(const CategoryInfo& info, std::string_view key) const {
        for (const WordField& field : info.fields)
            if (field.key == key) return &field;
        return nullptr;
    }

    std::uint32_t fieldValue(const WordField& field, const Token& value) {
        for (std::size_t i = 0; i < field.valueNames.size(); ++i)
            if (field.valueNames[i] == value.text) return static_cast<std::uint32_t>(i);
        return number(value, (1u << field.width) - 1u, ("a value of '" + std::string(field.key) + "'").c_str());
    }

    // Ends an operation's items: the next operation, a key, or the end of the list.
    bool atItemEnd() const {
        if (token_.kind == TokenKind::Close || token_.kind == TokenKind::End) return true;
        return token_.kind == TokenKind::Atom &&
               (token_.text == "key" || token_.text == "op" || isUpperName(token_.text));
    }

    void parseOperation(const CategoryInfo& info, Operation& op) {
        const auto [type, opInfo] = parseOpType(info);
        const std::string opLabel = opInfo != nullptr ? std::string(opInfo->name) : "op " + std::to_string(type);
        std::uint32_t word = type | OP_ENABLED;
        std::uint32_t fieldMask = OP_TYPE_MASK | OP_ENABLED | OP_ANIMATED;
        for (const WordField& field : info.fields) fieldMask |= ((1u << field.width) - 1u) << field.shift;
        std::uint32_t seenBits = 0;  // which words of the op were set, to refuse repeats
        std::uint32_t seenParams = 0;
        bool seenName = false;
        auto once = [&](std::uint32_t& seen, std::uint32_t bit, const Token& at) {
            if (seen & bit) fail(at, "'" + at.text + "' given twice");
            seen |= bit;
        };

        while (!atItemEnd()) {
            const Token item = token_;
            if (item.kind == TokenKind::String) {
                if (seenName) fail(item, "the operation has a name already");
                if (item.text.size() > MAX_NAME_LENGTH) fail(item, "name longer than 511 bytes");
                if (item.text.find('\0') != std::string::npos) fail(item, "a name cannot hold a zero byte");
                seenName = true;
                op.name = item.text;
                advance();
                continue;
            }
            if (item.kind != TokenKind::Atom) fail(item, "unexpected " + describe(item) + " in " + opLabel);
            advance();
            if (item.text == "enabled" || item.text == "disabled") {
                once(seenBits, 1u << 0, item);
                word = item.text == "enabled" ? word | OP_ENABLED : word & ~OP_ENABLED;
            } else if (item.text == "animated") {
                once(seenBits, 1u << 1, item);
                word |= OP_ANIMATED;
            } else if (item.text == "bits") {
                once(seenBits, 1u << 2, item);
                const Token value = valueAfterEquals(item);
                const std::uint32_t bits = number(value, 0xFFFFFFFFu, "a 32-bit word");
                if (bits & fieldMask)
                    fail(value, "bits=" + value.text + " overlaps the type, the flags or a named field");
                word |= bits;
            } else if (const WordField* field = wordField(info, item.text)) {
                once(seenBits, 1u << (3 + (field - info.fields.data())), item);
                // A one-bit field without value names is a flag: its name alone sets it.
                const bool flag = field->width == 1 && field->valueNames.empty();
                const std::uint32_t value = flag ? 1u : fieldValue(*field, valueAfterEquals(item));
                word |= value << field->shift;
            } else if (const int index = paramIndex(opInfo, item); index >= 0) {
                once(seenParams, 1u << index, item);
                op.params[static_cast<std::size_t>(index)] = this->word(valueAfterEquals(item));
            } else {
                fail(item, opLabel + " has no parameter or flag '" + item.text + "'");
            }
        }
        op.word = word;
        while (atAtom("key")) {
            checkRoom(op.keys, token_, "keys in one operation");
            parseKey(opInfo, opLabel, *op.keys.append(std::make_unique<OpKey>()));
        }
    }

    void parseKey(const OpInfo* opInfo, const std::string& opLabel, OpKey& key) {
        advance();  // 'key'
        if (token_.kind != TokenKind::Atom) fail(token_, "expected the key's time after 'key'");
        key.time = std::bit_cast<float>(word(token_));
        advance();
        if (atAtom("step") || atAtom("smooth") || atAtom("local")) {
            key.kind = token_.text == "step" ? KEY_STEP : token_.text == "local" ? KEY_LOCAL : KEY_SMOOTH;
            advance();
        } else if (atAtom("kind")) {
            const Token kindToken = token_;
            advance();
            key.kind = static_cast<std::uint8_t>(number(valueAfterEquals(kindToken), 255, "a key kind"));
        }
        std::uint32_t seen = 0;
        while (!atItemEnd()) {
            const Token item = token_;
            if (item.kind != TokenKind::Atom) fail(item, "unexpected " + describe(item) + " in a key of " + opLabel);
            const int index = paramIndex(opInfo, item);
            if (index < 0) fail(item, opLabel + " has no parameter '" + item.text + "'");
            if (seen & (1u << index)) fail(item, "'" + item.text + "' given twice");
            seen |= 1u << index;
            advance();
            key.values[static_cast<std::size_t>(index)] = word(valueAfterEquals(item));
        }
    }

    Lexer lexer_;
    Token token_;
};

}  // namespace

CompileResult compileSceneText(std::string_view text) {
    CompileResult result;
    try {
        Parser parser(text);
        parser.parseFile(result.document);
        result.ok = true;
    } catch (const ParseError& e) {
        result.document = SceneDocument{};
        result.error = e.error;
    }
    return result;
}

}  // namespace orvane::scenetext
