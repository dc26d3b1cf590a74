/*
 * Refuses scenes whose operation counts pass the runaway limits, and says where the breach is.
 * findLimitBreach walks the compiled document for the first operation that runawayCount flags.
 * breachLine lexes the scene text again to find that operation's line, and describeBreach builds
 * the message from a line or from the record. checkSceneLimits ties these together behind one
 * file-level switch that setSceneLimitsEnabled changes.
 */
#include "orvane_tool/scene/scene_limits.h"

#include <cstdio>
#include <ostream>

#include "scene_text/op_catalog.h"
#include "scene_text/runaway_limits.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_text_lexer.h"

namespace orvane::tool {
namespace {

// One flag for the whole process; it stays on until setSceneLimitsEnabled turns it off.
bool limitsEnabled = true;

bool isCategoryKeyword(std::string_view word) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        if (word == scenetext::categoryKeyword(static_cast<NodeCategory>(c))) return true;
    return false;
}

}  // namespace

std::optional<LimitBreach> findLimitBreach(const scenetext::SceneDocument& document) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        int record = 0;
        for (const SceneNode& node : document.list(category)) {
            // Within each record the anim list is searched before the build list, and this order
            // decides which breach is first; the operation index restarts for each list.
            for (const bool anim : {true, false}) {
                int index = 0;
                for (const Operation& op : anim ? node.animOps : node.buildOps) {
                    if (auto message = scenetext::runawayCount(category, op))
                        return LimitBreach{category, record, anim, index, std::move(*message)};
                    ++index;
                }
            }
            ++record;
        }
    }
    return std::nullopt;
}

int breachLine(std::string_view sceneText, const LimitBreach& breach) {
    // Walks the blocks as the compiler does: "KIND ... {" at depth 0, "anim {"/"build {" at
    // depth 1, operations at depth 2 (an operation's name, or "op N", not after '=').
    scenetext::Lexer lexer(sceneText);
    // The counters start at -1, so the first matching category keyword makes records 0 and the
    // first operation makes operations 0, the same positions a LimitBreach uses.
    int depth = 0, records = -1, operations = -1;
    bool inCategory = false, inList = false, afterEquals = false;
    for (scenetext::Token token = lexer.next();
         token.kind != scenetext::TokenKind::End && token.kind != scenetext::TokenKind::Error; token = lexer.next()) {
        // A word right after '=' is a value, not a keyword or an operation name, so it does not
        // count as an atom.
        const bool atom = token.kind == scenetext::TokenKind::Atom && !afterEquals;
        afterEquals = token.kind == scenetext::TokenKind::Equals;
        if (token.kind == scenetext::TokenKind::Open) ++depth;
        if (token.kind == scenetext::TokenKind::Close) {
            // A close at depth 2 ends the anim or build block, and depth drops only afterwards, so
            // the test sees the block's own depth.
            if (depth == 2) inList = false;
            --depth;
        }
        if (!atom) continue;
        // A keyword of another category clears inCategory, so that category's blocks are not
        // counted.
        if (depth == 0 && isCategoryKeyword(token.text)) {
            inCategory = token.text == scenetext::categoryKeyword(breach.category);
            if (inCategory) ++records;
        } else if (depth == 1 && inCategory && records == breach.record) {
            inList = token.text == (breach.animList ? "anim" : "build");
            // Entering the wanted list resets operations to -1; any other word at depth 1 leaves
            // the count as it is.
            operations = inList ? -1 : operations;
        } else if (depth == 2 && inList && records == breach.record &&
                   (token.text == "op" || scenetext::findOpByName(breach.category, token.text) != nullptr)) {
            // The pre-increment makes the first operation 0; e.g. breach.operation 2 returns the
            // line of the list's third operation.
            if (++operations == breach.operation) return token.line;
        }
    }
    // 0 when the text ends, fails to lex, or does not match the compiled document; describeBreach
    // then falls back to naming the record.
    return 0;
}

std::string describeBreach(const std::string& path, std::string_view sceneText, const LimitBreach& breach) {
    // An empty text skips the walk, and a line of 0 from either cause gives the record form of the
    // message.
    const int line = sceneText.empty() ? 0 : breachLine(sceneText, breach);
    std::string where = line > 0 ? path + ":" + std::to_string(line) + ": "
                                 : path + ": " + std::string(scenetext::categoryKeyword(breach.category)) + " " +
                                       std::to_string(breach.record) + ", " + (breach.animList ? "anim" : "build") +
                                       " operation " + std::to_string(breach.operation) + ": ";
    return where + breach.message + "; --no-limits builds it anyway";
}

bool sceneLimitsEnabled() { return limitsEnabled; }
void setSceneLimitsEnabled(bool enabled) { limitsEnabled = enabled; }

int checkSceneLimits(const std::string& path, std::string_view sceneText, const scenetext::SceneDocument& document,
                     std::ostream& err) {
    // With the limits off, the document is not walked at all.
    if (!limitsEnabled) return 0;
    const auto breach = findLimitBreach(document);
    if (!breach) return 0;
    // Only the first breach is printed, even when there are more.
    err << describeBreach(path, sceneText, *breach) << '\n';
    return 1;
}

}  // namespace orvane::tool
