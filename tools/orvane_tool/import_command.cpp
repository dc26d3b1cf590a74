// orvane-tool import: a model file (OBJ, glTF 2.0, PLY, STL, ...) to a mesh file for the
// asset pack (format in mesh/mesh_file_format.h).
#include <charconv>
#include <cmath>
#include <ostream>
#include <vector>

#include "mesh/mesh_file_format.h"
#include "orvane_tool/file_io.h"
#include "orvane_tool/model_import.h"
#include "orvane_tool/tool_args.h"

namespace orvane::tool {
namespace {

constexpr std::string_view FLAG_CENTER = "--center";
constexpr std::string_view FLAG_FLIP_V = "--flip-v";
// Spelled without dashes for parseArgs's long options; takeFlags matches the full "--scale" itself
// so that the value after it is skipped.
constexpr std::string_view OPTION_SCALE = "scale";

// The shared argument reader takes valued options only, so the two flags are taken out first
// (up to a "--", and never where they stand as the value of --scale).
std::vector<std::string_view> takeFlags(Args args, ImportOptions& options) {
    std::vector<std::string_view> rest;
    bool optionsEnded = false;
    // Flags are taken wherever they stand before "--", so "m.obj --center" and "--center m.obj"
    // both set options.center; every other argument keeps its order for parseArgs.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == FLAG_CENTER) {
            options.center = true;
        } else if (!optionsEnded && arg == FLAG_FLIP_V) {
            options.flipV = true;
        } else {
            optionsEnded = optionsEnded || arg == "--";
            rest.push_back(arg);
            // The value is copied unread: in "--scale --center m.obj" the "--center" becomes the
            // scale, center stays false, and positiveFloat then refuses it.
            if (!optionsEnded && arg == "--scale" && i + 1 < args.size()) rest.push_back(args[++i]);
        }
    }
    return rest;
}

std::optional<float> positiveFloat(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "2x"; from_chars refuses a leading '+' or space
    // and fails with out-of-range on "1e40"; isfinite refuses "inf", and !(value > 0) refuses
    // zero, negatives and NaN.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0.0f))
        return std::nullopt;
    return value;
}

}  // namespace

int runImport(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("import");
    ImportOptions options;
    const std::vector<std::string_view> rest = takeFlags(args, options);
    const std::string_view longOptions[] = {OPTION_SCALE};
    const auto parsed = parseArgs(rest, command, "o", 1, 1, err, longOptions);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string* output = parsed->option('o');
    if (output == nullptr) return usageError(command, "-o OUT.msh is required", err);
    // Left at the default 1.0 when --scale is absent; importModel multiplies positions by it after
    // centring.
    if (const std::string* scale = parsed->option(OPTION_SCALE)) {
        const std::optional<float> value = positiveFloat(*scale);
        if (!value) return usageError(command, "--scale needs a positive number, not '" + *scale + "'", err);
        options.scale = *value;
    }

    // positional[0] is read unchecked, so the count of 1 to 1 given to parseArgs is what keeps it
    // present.
    const std::string& input = parsed->positional[0];
    std::string error;
    const std::optional<ImportedModel> model = importModel(input, options, error);
    if (!model) return inputError(input, error, err);
    if (model->droppedTriangles > 0)
        err << input << ": left out " << model->droppedTriangles
            << " triangles with a non-finite (infinite or NaN) coordinate\n";
    // Refused rather than cut: a partial model would look like a broken one.
    if (model->vertices.size() > MESH_FILE_MAX_VERTICES)
        return inputError(input,
                          "has " + std::to_string(model->vertices.size()) +
                              " vertices (positions with their texture coordinates); a mesh file holds at most " +
                              std::to_string(MESH_FILE_MAX_VERTICES) + ". Simplify the model or split it",
                          err);
    // Every index is below vertices.size(), which the check above bounds by
    // MESH_FILE_MAX_VERTICES, so this narrowing to 16 bits keeps each value only while that bound
    // fits in 16 bits.
    const std::vector<std::uint16_t> indices(model->indices.begin(), model->indices.end());
    const std::vector<std::byte> bytes = writeMeshFile(model->vertices, indices);
    // A failure here is reported against the output path, not the model.
    if (!writeFileAtomically(*output, bytes, error)) return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace orvane::tool
