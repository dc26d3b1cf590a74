#include "orvane_tool/scene/scene_limits.h"

#include <ostream>

#include "scene_text/frame_cost.h"
#include "scene_text/runaway_limits.h"
#include "scene_text/value_format.h"

namespace orvane::tool {
namespace {

bool limitsEnabled = true;

std::optional<LimitBreach> countBreach(const scenetext::SceneDocument& document) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        int record = 0;
        for (const SceneNode& node : document.list(category)) {
            for (const int list : {0, 1}) {
                int index = 0;
                for (const Operation& op : list == 0 ? node.animOps : node.buildOps) {
                    if (auto count = scenetext::runawayCount(category, op)) {
                        const void* item = count->key != nullptr ? static_cast<const void*>(count->key) : &op;
                        return LimitBreach{category, record, list, index, item, std::move(count->message)};
                    }
                    ++index;
                }
            }
            ++record;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LimitBreach> findLimitBreach(const scenetext::SceneDocument& document, std::span<const std::byte> pack) {
    if (auto breach = countBreach(document)) return breach;
    auto frame = scenetext::frameCostBreach(scenetext::worstFrameCost(document, pack));
    if (!frame) return std::nullopt;
    const auto [category, record] = frame->node;
    return LimitBreach{category, record, -1, 0, document.list(category).get(record), std::move(frame->message)};
}

std::string describeBreach(const std::string& path, const LimitBreach& breach, const scenetext::SourceMap* sources) {
    const std::string lift = breach.message + "; --no-limits builds it anyway";
    if (sources != nullptr)
        if (const auto it = sources->places.find(breach.item); it != sources->places.end()) {
            scenetext::TextError place = it->second;
            place.message = lift;
            return scenetext::formatTextError(place, path);
        }
    std::string where = path + ": " + std::string(scenetext::categoryKeyword(breach.category)) + " " +
                        std::to_string(breach.record);
    if (breach.list >= 0)
        where += std::string(", ") + (breach.list == 0 ? "anim" : "build") + " operation " +
                 std::to_string(breach.operation);
    return scenetext::printable(where) + ": " + lift;
}

bool sceneLimitsEnabled() { return limitsEnabled; }
void setSceneLimitsEnabled(bool enabled) { limitsEnabled = enabled; }

int checkSceneLimits(const std::string& path, const scenetext::SceneDocument& document,
                     const scenetext::SourceMap* sources, std::span<const std::byte> pack, std::ostream& err) {
    if (!limitsEnabled) return 0;
    const auto breach = findLimitBreach(document, pack);
    if (!breach) return 0;
    err << describeBreach(path, *breach, sources) << '\n';
    return 1;
}

}  // namespace orvane::tool
