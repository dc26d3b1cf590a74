// The scene text compiler: scene text to a SceneDocument. The grammar is in scene_text.h.
// The first error stops compiling; it carries the file, line and column of the token at fault.
//
// One pass reads the text (and the files it includes, in place) into the document; node names
// met as values are written down with the word they fill, and filled in once every node is
// known, so a name may be used before its node. Keys of `carry` operations are completed after
// that, so a carried name is carried as a position. A `repeat` block is read once; its keys are
// then copied for each further pass, with the time a hand would write there and their names
// still to fill, so each made key is the key written out by hand.
//
// Includes do not recurse: the files being read are a stack of lexers, and the end of an
// included file pops back to the token after its `include`. (Recursing through the parse
// functions took several kilobytes of stack per level, far more under the sanitizers, so a
// chain of a few thousand files overflowed the stack.) What one compile reads is bounded by
// IncludeLimits.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "scene_text/key_repetition.h"
#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"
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

// Letters, digits and '_', not starting with a digit.
bool isIdentifier(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string placeText(const TextError& place) {
    return place.file + ':' + std::to_string(place.line) + ':' + std::to_string(place.column);
}

// The path an include names, relative to the directory of the file holding it.
std::string resolveInclude(const std::string& includingFile, const std::string& path) {
    const std::filesystem::path named(path);
    if (named.is_absolute()) return named.lexically_normal().string();
    return (std::filesystem::path(includingFile).parent_path() / named).lexically_normal().string();
}

struct NamedNode {
    NodeCategory category;
    int position;
    TextError place;
};

// A word that a node name fills once every node is known.
struct NameUse {
    std::uint32_t* target;
    std::string name;
    ReferenceParam reference;
    std::string what;  // "MESH_PARENT parent", for the message
    TextError place;
};

// A key of a `repeat` block as read: the key, its exact time and where it was written, the
// parameters it gave, and its entries in the list of names still to fill.
struct PatternKey {
    const OpKey* key;
    ExactTime time;
    TextError timePlace;
    std::uint32_t given;
    std::size_t usesBegin, usesEnd;
};

// A `repeat` block being read: its length, the first key's time and the keys read so far.
struct Repetition {
    ExactTime every;
    std::string everyText;  // as written, for messages
    std::optional<ExactTime> first;
    std::vector<PatternKey> keys;
};

// The keys of a `carry` operation, with the parameters each key gave.
struct CarryOp {
    Operation* op;
    std::vector<std::uint32_t> given;  // per key, bit i: parameter i written
};

class Parser {
public:
    Parser(const SourceReader& read, const IncludeLimits& limits, SourceMap& sources, std::optional<Tempo>& tempo,
           std::vector<std::string>& included)
        : read_(read), limits_(limits), sources_(sources), tempo_(tempo), included_(included) {}

    void parseFile(std::string_view text, const std::string& file, SceneDocument& document) {
        open_.push_back(std::make_unique<OpenFile>(file, std::string(), text));
        openPaths_.insert(file);
        bytesRead_ = text.size();
        advance();
        for (;;) {
            if (token_.kind == TokenKind::End) {
                keepLintAllowances(*open_.back());
                if (open_.size() == 1) break;
                token_ = open_.back()->resume;  // the token after the include
                openPaths_.erase(open_.back()->file);
                open_.pop_back();
                continue;
            }
            parseTopLevel(document);
        }
        resolveNames();
        completeCarriedKeys();
    }

private:
    // ---- sources ------------------------------------------------------------------------

    // A file being read: its lexer over its text, and where the including file goes on.
    struct OpenFile {
        OpenFile(std::string path, std::string ownText, std::string_view view)
            : file(std::move(path)), text(std::move(ownText)), lexer(text.empty() ? view : text) {}
        std::string file;
        std::string text;  // an included file's text (the top file's is the caller's)
        Lexer lexer;
        Token resume;  // the including file's next token
    };

    void keepLintAllowances(const OpenFile& source) {
        for (const Lexer::LintAllowance& allowance : source.lexer.lintAllowances()) {
            SourceMap::LintAllowance kept{source.file, allowance.line, {}};
            std::size_t pos = 0;
            while ((pos = allowance.checks.find_first_not_of(" \t,", pos)) != std::string::npos) {
                const std::size_t end = std::min(allowance.checks.find_first_of(" \t,", pos), allowance.checks.size());
                kept.checks.push_back(allowance.checks.substr(pos, end - pos));
                pos = end;
            }
            sources_.lintAllowances.push_back(std::move(kept));
        }
    }

    void parseTopLevel(SceneDocument& document) {
        if (atAtom("include")) return parseInclude(document);
        if (atAtom("tempo")) return parseTempo();
        if (atAtom("let")) return parseLet();
        parseNode(document);
    }

    // Opens the named file; the main loop reads it to its end and then goes on after the include.
    void parseInclude(SceneDocument&) {
        advance();
        const Token name = token_;
        if (name.kind != TokenKind::String) fail(name, "expected the file name in quotes after 'include'");
        if (name.text.empty()) fail(name, "the file name is empty");
        if (name.text.find('\0') != std::string::npos) fail(name, "a file name cannot hold a zero byte");
        const std::string path = resolveInclude(file(), name.text);
        if (openPaths_.contains(path)) fail(name, "include cycle: " + chain() + " -> " + path);
        if (open_.size() >= static_cast<std::size_t>(limits_.depth))
            fail(name, "includes nested more than " + std::to_string(limits_.depth) + " deep (" + chain() + " -> " +
                           path + ")");
        if (included_.size() >= limits_.count)
            fail(name, "more than " + std::to_string(limits_.count) + " includes in all" + chainSuffix());
        std::string text, error;
        if (!read_(path, text, error)) fail(name, "cannot include " + path + ": " + error + chainSuffix());
        if (bytesRead_ + text.size() > limits_.bytes)
            fail(name, "cannot include " + path + " (" + std::to_string(text.size()) + " bytes): the scene and its " +
                           "includes would hold more than " + std::to_string(limits_.bytes) + " bytes in all" +
                           chainSuffix());
        bytesRead_ += text.size();
        advance();
        included_.push_back(path);
        auto opened = std::make_unique<OpenFile>(path, std::move(text), std::string_view());
        opened->resume = token_;
        openPaths_.insert(path);
        open_.push_back(std::move(opened));
        advance();
    }

    // "a.txt -> b.txt -> c.txt": the files being read, outermost first; a long chain keeps its
    // first and last few files so the message stays one readable line.
    std::string chain() const {
        constexpr std::size_t ENDS = 3;
        std::string text;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            if (i == ENDS && open_.size() > 2 * ENDS + 1) {
                text += " -> ... (" + std::to_string(open_.size() - 2 * ENDS) + " more)";
                i = open_.size() - ENDS - 1;
                continue;
            }
            text += (text.empty() ? "" : " -> ") + open_[i]->file;
        }
        return text;
    }
    std::string chainSuffix() const {
        return open_.size() > 1 ? " (include chain: " + chain() + ")" : std::string();
    }

    const std::string& file() const { return open_.back()->file; }
    TextError here() const { return TextError{token_.line, token_.column, {}, file()}; }

    // ---- tempo and named values -----------------------------------------------------------
    void parseTempo() {
        const TextError at = here();
        const Token head = token_;
        advance();
        Tempo tempo;
        const std::uint32_t seen =
            parseSettings({"bpm", "offset", "beats_per_bar"}, [&](int index, const Token& value) {
                const auto number = parseDecimal(value.text);
                if (!number) fail(value, "'" + value.text + "' is not a decimal number");
                if (index == 0) {
                    if (*number <= 0.0) fail(value, "bpm must be above 0");
                    tempo.bpm = *number;
                } else if (index == 1) {
                    tempo.offset = *number;
                } else {
                    // The range first: converting 1e10 to int is undefined.
                    if (!(*number >= 1.0 && *number <= 64.0) || *number != std::floor(*number))
                        fail(value, "beats_per_bar must be a whole number from 1 to 64");
                    tempo.beatsPerBar = *number;
                }
            });
        if ((seen & 1u) == 0) fail(head, "tempo needs bpm=");
        if (tempo_) {
            if (tempo_->bpm != tempo.bpm || tempo_->offset != tempo.offset || tempo_->beatsPerBar != tempo.beatsPerBar)
                fail(head, "a different tempo was declared at " + placeText(tempoPlace_));
            return;
        }
        tempo_ = tempo;
        tempoPlace_ = at;
    }

    void parseLet() {
        advance();
        const Token name = token_;
        if (name.kind != TokenKind::Atom || !isIdentifier(name.text))
            fail(name, "expected a name (letters, digits, _) after 'let'");
        advance();
        const Token value = valueAfterEquals(name);  // `let b = $a` copies a's value
        // A named value (CULL_NONE) is looked up where it is used.
        if (!value.text.starts_with('@') && !isMusicalTime(value.text) && !parseWord(value.text) &&
            !isUpperName(value.text))
            fail(value, "'" + value.text + "' is not a value");
        const auto [it, added] =
            constants_.try_emplace(name.text, value.text, TextError{name.line, name.column, {}, file()});
        if (!added) fail(name, "'" + name.text + "' is named already at " + placeText(it->second.second));
    }

    // The token with a `$name` replaced by the value it stands for (kept at the place of use).
    Token substitute(Token value) {
        if (!value.text.starts_with('$')) return value;
        const auto it = constants_.find(value.text.substr(1));
        if (it == constants_.end()) fail(value, "no value is named '" + value.text.substr(1) + "' (let NAME = VALUE)");
        value.text = it->second.first;
        return value;
    }

    // ---- tokens -------------------------------------------------------------------------
    void advance() {
        token_ = open_.back()->lexer.next();
        if (token_.kind == TokenKind::Error) fail(token_, token_.text);
    }

    // Messages quote the input: its control bytes are escaped here, once for every message.
    [[noreturn]] void fail(const Token& at, const std::string& message) {
        throw ParseError{TextError{at.line, at.column, printable(message), file()}};
    }
    [[noreturn]] static void failAt(const TextError& at, const std::string& message) {
        throw ParseError{TextError{at.line, at.column, printable(message), at.file}};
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

    // Reads `KEY=VALUE` settings (a tempo's, a repeat's) while the next word is one of `keys`,
    // each at most once, handing read(index in keys, value token) each; returns bit i set for
    // each keys[i] given.
    template <typename Read>
    std::uint32_t parseSettings(std::initializer_list<std::string_view> keys, Read&& read) {
        std::uint32_t seen = 0;
        while (token_.kind == TokenKind::Atom) {
            const auto found = std::find(keys.begin(), keys.end(), token_.text);
            if (found == keys.end()) break;
            const Token key = token_;
            const auto index = static_cast<int>(found - keys.begin());
            if (seen & (1u << index)) fail(key, "'" + key.text + "' given twice");
            seen |= 1u << index;
            advance();
            read(index, valueAfterEquals(key));
        }
        return seen;
    }

    // Reads "= VALUE" after a key word and returns the value's token.
    Token valueAfterEquals(const Token& key) {
        if (token_.kind != TokenKind::Equals) fail(token_, "expected '=' after '" + key.text + "'");
        advance();
        if (token_.kind != TokenKind::Atom) fail(token_, "expected a value after '" + key.text + "='");
        Token value = token_;
        advance();
        return substitute(std::move(value));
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
            fail(head,
                 "expected a node (texture, mesh, light, camera, clock or particles), include, tempo or let, found " +
                     describe(head));
        checkRoom(document.list(*category), head, "records of one kind");
        advance();
        auto node = std::make_unique<SceneNode>();
        sources_.places[node.get()] = TextError{head.line, head.column, {}, file()};
        if (token_.kind == TokenKind::Atom && token_.text.starts_with('@')) {
            nameNode(*category, document.list(*category).count(), token_);
            sources_.names[node.get()] = token_.text.substr(1);
            advance();
        }
        bool seenStart = false, seenEnd = false;
        while (atAtom("start") || atAtom("end")) {
            const Token key = token_;
            bool& seen = key.text == "start" ? seenStart : seenEnd;
            if (seen) fail(key, "'" + key.text + "' given twice");
            seen = true;
            advance();
            (key.text == "start" ? node->startTime : node->endTime) = time(valueAfterEquals(key));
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

    void nameNode(NodeCategory category, int position, const Token& at) {
        const std::string name = at.text.substr(1);
        if (!isIdentifier(name)) fail(at, "'" + at.text + "' is not a name (@ then letters, digits and _)");
        if (name == "capture" || name == "none") fail(at, "'" + at.text + "' is reserved");
        const TextError place{at.line, at.column, {}, file()};
        const auto [it, added] = names_.try_emplace(name, NamedNode{category, position, place});
        if (!added) fail(at, "'" + at.text + "' names another node already, at " + placeText(it->second.place));
    }

    // A time: seconds as a value, or BAR:BEAT under the tempo.
    float time(const Token& t) {
        if (!isMusicalTime(t.text)) return std::bit_cast<float>(word(t));
        if (!tempo_) fail(t, "'" + t.text + "' is in bars but no tempo is declared before it");
        std::string error;
        const auto seconds = musicalSeconds(t.text, *tempo_, error);
        if (!seconds) fail(t, error);
        return *seconds;
    }

    // A parameter or key value: a value, or a node name where the parameter names a node.
    std::uint32_t paramValue(const Token& value, NodeCategory category, std::uint8_t type, int index,
                             const std::string& what, std::uint32_t& target) {
        if (isUpperName(value.text) && !parseWord(value.text)) return namedValue(value, category, type, index, what);
        if (!value.text.starts_with('@')) return word(value);
        const ReferenceParam* reference = referenceParam(category, type, index);
        if (reference == nullptr) fail(value, what + " does not name a node; '" + value.text + "' cannot stand there");
        const std::string name = value.text.substr(1);
        if (name == "none") return std::bit_cast<std::uint32_t>(static_cast<float>(NO_NODE_POSITION));
        if (name == "capture") {
            if (!reference->capture) fail(value, "the capture texture cannot stand in " + what);
            return std::bit_cast<std::uint32_t>(static_cast<float>(CAPTURE_TEXTURE_POSITION));
        }
        uses_.push_back({&target, name, *reference, what, TextError{value.line, value.column, {}, file()}});
        return 0;
    }

    // A named value (CULL_NONE, FOG_EXP...): the float of its number.
    std::uint32_t namedValue(const Token& value, NodeCategory category, std::uint8_t type, int index,
                             const std::string& what) {
        const OpDoc* doc = findOpDoc(category, type);
        const OpValueList values = doc != nullptr ? doc->params[static_cast<std::size_t>(index)].values : OpValueList();
        const OpValue* named = findValue(values, value.text);
        if (named == nullptr && values.empty())
            fail(value, what + " has no named values; '" + value.text + "' is not a value");
        if (named == nullptr)
            fail(value,
                 "'" + value.text + "' is not a value of " + what + " (" + valueNames(values) + ", or a number)");
        return std::bit_cast<std::uint32_t>(static_cast<float>(named->value));
    }

    void resolveNames() {
        for (const NameUse& use : uses_) {
            const auto it = names_.find(use.name);
            const std::string wanted(categoryInfo(use.reference.target).keyword);
            if (it == names_.end())
                failAt(use.place, "no node is named '@" + use.name + "' (" + use.what + " names a " + wanted + ")");
            if (it->second.category != use.reference.target)
                failAt(use.place, "'@" + use.name + "' is a " + std::string(categoryInfo(it->second.category).keyword) +
                                      " (" + placeText(it->second.place) + "); " + use.what + " names a " + wanted);
            *use.target = std::bit_cast<std::uint32_t>(static_cast<float>(it->second.position));
        }
    }

    void completeCarriedKeys() {
        for (const CarryOp& carry : carried_) {
            const ParamWords* previous = &carry.op->params;
            std::size_t k = 0;
            for (OpKey& key : carry.op->keys) {
                for (std::size_t i = 0; i < OP_PARAM_COUNT; ++i)
                    if ((carry.given[k] & (1u << i)) == 0) key.values[i] = (*previous)[i];
                previous = &key.values;
                ++k;
            }
        }
    }

    void parseSection(const CategoryInfo& info, PtrList<Operation>& ops) {
        expect(TokenKind::Open, "'{' to open the list");
        while (token_.kind != TokenKind::Close) {
            checkRoom(ops, token_, "operations in one list");
            Operation* op = ops.append(std::make_unique<Operation>());
            sources_.places[op] = here();
            parseOperation(info, *op);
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
        if (const OpValue* named = findValue(field.values, value.text)) return static_cast<std::uint32_t>(named->value);
        if (isUpperName(value.text) && !parseUnsigned(value.text, 0xFFFFFFFFu))
            fail(value, "'" + value.text + "' is not a value of '" + std::string(field.key) + "' (" +
                            valueNames(field.values) + ", or a number)");
        return number(value, (1u << field.width) - 1u, ("a value of '" + std::string(field.key) + "'").c_str());
    }

    static std::string valueNames(OpValueList values) {
        std::string names;
        for (const OpValue& v : values) names += (names.empty() ? "" : ", ") + std::string(v.name);
        return names;
    }

    // Ends an operation's items: the next operation, a key, or the end of the list.
    bool atItemEnd() const {
        if (token_.kind == TokenKind::Close || token_.kind == TokenKind::End) return true;
        return token_.kind == TokenKind::Atom &&
               (token_.text == "key" || token_.text == "repeat" || token_.text == "op" || isUpperName(token_.text));
    }

    void parseOperation(const CategoryInfo& info, Operation& op) {
        const auto [type, opInfo] = parseOpType(info);
        const std::string opLabel = opInfo != nullptr ? std::string(opInfo->name) : "op " + std::to_string(type);
        std::uint32_t word = type | OP_ENABLED;
        std::uint32_t fieldMask = OP_TYPE_MASK | OP_ENABLED | OP_ANIMATED;
        for (const WordField& field : info.fields) fieldMask |= ((1u << field.width) - 1u) << field.shift;
        std::uint32_t seenBits = 0;  // which words of the op were set, to refuse repeats
        std::uint32_t seenParams = 0;
        bool seenName = false, carry = false;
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
            } else if (item.text == "carry") {
                if (carry) fail(item, "'carry' given twice");
                carry = true;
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
                const bool flag = field->width == 1 && field->values.empty();
                const std::uint32_t value = flag ? 1u : fieldValue(*field, valueAfterEquals(item));
                word |= value << field->shift;
            } else if (const int index = paramIndex(opInfo, item); index >= 0) {
                once(seenParams, 1u << index, item);
                std::uint32_t& target = op.params[static_cast<std::size_t>(index)];
                target =
                    paramValue(valueAfterEquals(item), info.category, type, index, paramLabel(opLabel, item), target);
            } else {
                fail(item, opLabel + " has no parameter or flag '" + item.text + "'");
            }
        }
        op.word = word;
        if (carry) sources_.carried[&op] = true;
        sources_.given[&op] = seenParams;
        std::vector<std::uint32_t> given;
        const KeyContext context{info.category, type, opInfo, opLabel, op, given};
        while (atAtom("key") || atAtom("repeat")) {
            if (atAtom("repeat"))
                parseRepeat(context);
            else
                appendKey(context, nullptr);
        }
        if (carry) carried_.push_back({&op, std::move(given)});
    }

    // What reading a key needs of its operation.
    struct KeyContext {
        NodeCategory category;
        std::uint8_t type;
        const OpInfo* opInfo;
        const std::string& opLabel;
        Operation& op;
        std::vector<std::uint32_t>& given;  // per key, the parameters it gave
    };

    void appendKey(const KeyContext& context, Repetition* repetition) {
        checkRoom(context.op.keys, token_, "keys in one operation");
        OpKey* key = context.op.keys.append(std::make_unique<OpKey>());
        sources_.places[key] = here();
        context.given.push_back(
            parseKey(context.category, context.type, context.opInfo, context.opLabel, *key, repetition));
        sources_.given[key] = context.given.back();
    }

    // ---- repeated keys (key_repetition.h) -------------------------------------------------
    // repeat every=LENGTH times=N|until=TIME { key ... }
    void parseRepeat(const KeyContext& context) {
        const Token head = token_;
        advance();
        Repetition repetition;
        std::optional<std::int64_t> times;
        std::optional<Token> until;
        const std::uint32_t seen = parseSettings({"every", "times", "until"}, [&](int index, const Token& value) {
            if (index == 0) {
                std::string error;
                const auto length = exactLength(value.text, tempoOrNull(), error);
                if (!length) fail(value, error);
                repetition.every = *length;
                repetition.everyText = value.text;
            } else if (index == 1) {
                times = number(value, MAX_RECORD_COUNT, "a number of passes");
                if (*times == 0) fail(value, "times= must be at least 1");
            } else {
                until = value;
            }
        });
        if ((seen & 1u) == 0) fail(head, "repeat needs every= (the length between passes)");
        if (times.has_value() == until.has_value()) fail(head, "repeat needs one of times= and until=");
        expect(TokenKind::Open, "'{' to open the repeated keys");

        const int before = context.op.keys.count();
        while (token_.kind != TokenKind::Close) {
            if (atAtom("repeat")) fail(token_, "a repeat cannot hold another repeat");
            if (!atAtom("key")) fail(token_, "expected 'key' or '}' in the repeat, found " + describe(token_));
            const std::size_t usesBegin = uses_.size();
            appendKey(context, &repetition);
            PatternKey& read = repetition.keys.back();
            read.key = context.op.keys.tail();
            read.given = context.given.back();
            read.usesBegin = usesBegin;
            read.usesEnd = uses_.size();
        }
        const int perPass = context.op.keys.count() - before;
        if (perPass == 0) fail(head, "repeat holds no keys");
        const std::int64_t passes = times ? *times : passesUntil(*until, repetition);
        if (passes > MAX_RECORD_COUNT || before + passes * perPass > MAX_RECORD_COUNT)
            fail(head, "repeat makes " + std::to_string(passes) + " passes of " + std::to_string(perPass) +
                           " keys; an operation holds at most 255 keys");
        for (std::int64_t pass = 1; pass < passes; ++pass)
            for (const PatternKey& pattern : repetition.keys) copyKey(context, repetition, pattern, pass);
        advance();  // '}'
    }

    // The pattern key again, `pass` lengths later: its values, kind and parameters given, and
    // a copy of each name it still waits for.
    void copyKey(const KeyContext& context, const Repetition& repetition, const PatternKey& pattern,
                 std::int64_t pass) {
        OpKey* key = context.op.keys.append(std::make_unique<OpKey>(*pattern.key));
        const auto moved = shiftedTime(pattern.time, repetition.every, pass);
        const Token at{TokenKind::Atom, {}, pattern.timePlace.line, pattern.timePlace.column};
        if (!moved) fail(at, "the repeat reaches past the times a scene can hold");
        Token made = at;
        made.text = writtenTime(*moved, tempoOrNull());
        key->time = time(made);
        sources_.places[key] = sources_.places[pattern.key];
        sources_.given[key] = pattern.given;
        context.given.push_back(pattern.given);
        for (std::size_t i = pattern.usesBegin; i < pattern.usesEnd; ++i) {
            NameUse use = uses_[i];
            use.target = &key->values[static_cast<std::size_t>(use.target - pattern.key->values.data())];
            uses_.push_back(std::move(use));
        }
    }

    // The passes that start before `until`, from the pattern's first key.
    std::int64_t passesUntil(const Token& until, const Repetition& repetition) {
        const ExactTime end = exactRepeatedTime(until, repetition);
        const std::int64_t passes = passesBefore(*repetition.first, repetition.every, end);
        if (passes == 0) fail(until, "until=" + until.text + " is not after the first repeated key");
        return passes;
    }

    // A time in a repeat, exactly, in the form (bars or seconds) of the repeat's length.
    ExactTime exactRepeatedTime(const Token& t, const Repetition& repetition) {
        time(t);  // the errors of any written time come first
        std::string error;
        const auto exact = exactTime(t.text, tempoOrNull(), error);
        if (!exact) fail(t, error);
        if (exact->musical != repetition.every.musical)
            fail(t, "'" + t.text + "' is in " + (exact->musical ? "bars" : "seconds") +
                        " but every=" + repetition.everyText + " is in " + (exact->musical ? "seconds" : "bars"));
        return *exact;
    }

    // A key time in a repeat's first pass, as written; it must lie within one length of the
    // first key's. The key's exact time is kept for the passes after.
    float repeatedKeyTime(const Token& t, Repetition& repetition) {
        const ExactTime exact = exactRepeatedTime(t, repetition);
        if (!repetition.first) {
            repetition.first = exact;
        } else if (exact.units < repetition.first->units ||
                   exact.units - repetition.first->units >= repetition.every.units) {
            const auto end = shiftedTime(*repetition.first, repetition.every, 1);
            fail(t, "key " + t.text + " is not within every=" + repetition.everyText + " of the repeat's first key (" +
                        writtenTime(*repetition.first, tempoOrNull()) + " up to " +
                        (end ? writtenTime(*end, tempoOrNull()) : std::string("?")) + ")");
        }
        repetition.keys.push_back(PatternKey{nullptr, exact, TextError{t.line, t.column, {}, file()}, 0, 0, 0});
        return time(t);
    }

    const Tempo* tempoOrNull() const { return tempo_ ? &*tempo_ : nullptr; }

    static std::string paramLabel(const std::string& opLabel, const Token& param) { return opLabel + " " + param.text; }

    // Returns which parameters the key gave (bit i for parameter i).
    std::uint32_t parseKey(NodeCategory category, std::uint8_t type, const OpInfo* opInfo, const std::string& opLabel,
                           OpKey& key, Repetition* repetition) {
        advance();  // 'key'
        if (token_.kind != TokenKind::Atom) fail(token_, "expected the key's time after 'key'");
        const Token timeToken = substitute(token_);
        key.time = repetition != nullptr ? repeatedKeyTime(timeToken, *repetition) : time(timeToken);
        advance();
        if (const OpValue* kind = token_.kind == TokenKind::Atom ? findKeyKind(token_.text) : nullptr) {
            key.kind = static_cast<std::uint8_t>(kind->value);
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
            std::uint32_t& target = key.values[static_cast<std::size_t>(index)];
            target = paramValue(valueAfterEquals(item), category, type, index, paramLabel(opLabel, item), target);
        }
        return seen;
    }

    const SourceReader& read_;
    const IncludeLimits limits_;
    SourceMap& sources_;
    std::optional<Tempo>& tempo_;
    std::vector<std::string>& included_;
    TextError tempoPlace_;
    Token token_;
    std::vector<std::unique_ptr<OpenFile>> open_;  // the files being read, outermost first
    std::set<std::string> openPaths_;              // their paths, for the cycle check
    std::size_t bytesRead_ = 0;                    // the top file's and every included file's
    std::map<std::string, NamedNode> names_;
    std::map<std::string, std::pair<std::string, TextError>> constants_;  // name -> value text, place
    std::vector<NameUse> uses_;
    std::vector<CarryOp> carried_;
};

}  // namespace

CompileResult compileSceneSource(std::string_view text, const std::string& file, const SourceReader& read,
                                 const IncludeLimits& limits) {
    CompileResult result;
    try {
        Parser parser(read, limits, result.sources, result.tempo, result.included);
        parser.parseFile(text, file, result.document);
        result.ok = true;
    } catch (const ParseError& e) {
        result.document = SceneDocument{};
        result.sources = SourceMap{};
        result.tempo.reset();
        result.included.clear();
        result.error = e.error;
    }
    return result;
}

CompileResult compileSceneText(std::string_view text) {
    const SourceReader none = [](const std::string&, std::string&, std::string& error) {
        error = "text compiled without a file cannot include files";
        return false;
    };
    return compileSceneSource(text, std::string(), none);
}

}  // namespace orvane::scenetext
