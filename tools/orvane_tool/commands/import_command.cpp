// orvane-tool import: a model file (OBJ, glTF 2.0, PLY, STL, ...) to a mesh file for the
// asset pack (format in mesh/mesh_file_format.h).
#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

#include "mesh/mesh_file_format.h"
#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/input_files.h"
#include "orvane_tool/import/model_import.h"

namespace orvane::tool {
namespace {

// Registers the import command. runImport turns --scale, --center and --flip-v into ImportOptions
// and hands the model path to importModel. It records each file the model read with noteInputFile,
// warns about dropped non-finite triangles and refuses a model over MESH_FILE_MAX_VERTICES
// vertices. It then narrows the indices to 16 bits and writes the bytes from writeMeshFile
// atomically to the -o path. Every refusal returns before the write, so a refused model produces
// no output file.
constexpr std::string_view IMPORT_USAGE =
    R"(usage: orvane-tool import MODEL -o OUT.msh [--scale S] [--center] [--flip-v]

Converts a model in a format the model importer reads (OBJ, glTF 2.0, PLY, STL and
others) into the mesh file the demo's MESH_FILE reads from an asset pack: every mesh of
the model with its node transforms applied, triangulated (points and lines left out),
each vertex a position with the first texture coordinate set ((0, 0) without one);
corners with equal position and texture coordinate share a vertex. No normals are kept
(MESH_NORMALS makes them). A model of more than 65,536 such vertices or 262,144
triangles is refused, and so is a PLY whose data is shorter than its header says.

A model reads files (glTF buffers, OBJ materials) only inside its own folder: an
absolute path, a URI other than data:, a way out with '..' or a symbolic link that
leads out is refused. MODEL must be a regular file. The model library runs in a
child process limited to 60 s of processor time, 120 s of wall-clock time and 4 GiB
of memory. Triangles with an infinite or NaN coordinate are left out (and counted);
options that would make a coordinate infinite are refused.

  --scale S  multiply positions by S (> 0), after --center
  --center   move the middle of the bounding box to the origin
  --flip-v   v := 1 - v, for texture coordinates counted from the top of the image
)";

// -o is required and takes a value; --scale takes a value; --center and --flip-v are bare flags.
constexpr OptionRule IMPORT_OPTIONS[] = {
    {"o", true, "-o OUT.msh is required"}, {"scale"}, {"center", false}, {"flip-v", false}};

// Accepts only a whole, finite number above zero. "2" gives 2.0, while "0", "-1", "inf", "1e40"
// (out of float range) and "2x" all give nullopt.
std::optional<float> positiveFloat(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !(value > 0.0f))
        return std::nullopt;
    return value;
}

int runImport(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given
    ImportOptions options;
    options.center = parsed.flag("center");
    options.flipV = parsed.flag("flip-v");
    // Without --scale, options.scale keeps the default that ImportOptions gives it.
    if (const std::string* scale = parsed.option(std::string_view("scale"))) {
        const std::optional<float> value = positiveFloat(*scale);
        // A bad --scale is a usage error, reported before any model file is opened.
        if (!value) return usageError(command, "--scale needs a positive number, not '" + *scale + "'", err);
        options.scale = *value;
    }

    const std::string& input = parsed.positional[0];
    std::string error;
    const std::optional<ImportedModel> model = importModel(input, options, error);
    if (!model) return inputError(input, error, err);
    for (const std::string& file : model->files) noteInputFile(file);  // not replaced by the output
    // Dropped triangles are only a warning: the import goes on with the triangles that remain.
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
    // Narrowing to uint16_t relies on the vertex check above. With the limit the usage states,
    // 65,536 vertices, the largest index is 65,535, which still fits.
    const std::vector<std::uint16_t> indices(model->indices.begin(), model->indices.end());
    const std::vector<std::byte> bytes = writeMeshFile(model->vertices, indices);
    // The same error string that importModel used is reused for the write failure.
    if (!writeFileAtomically(output, bytes, error)) return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

// Exactly one positional, the model path.
extern constinit const ToolCommand IMPORT_COMMAND = {
    "import", "a model (OBJ, glTF, PLY, STL, ...) to a mesh file", IMPORT_USAGE, {IMPORT_OPTIONS, 1, 1}, runImport};

}  // namespace orvane::tool
