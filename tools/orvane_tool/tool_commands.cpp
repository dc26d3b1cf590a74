// The sub-command table of orvane-tool and the top-level dispatch.
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>
#include <ostream>

#include "orvane_tool/scene_limits.h"
#include "orvane_tool/tool_command.h"

namespace orvane::tool {

// Declared here rather than in tool_command.h, because the import entry of the table below needs
// it.
int runImport(Args args, std::ostream& out, std::ostream& err);  // import_command.cpp

namespace {

// This is the head of the top-level usage. printToolUsage follows it with one line per command, so
// it ends on "commands:" and a newline. The commands it names as refusing runaway counts are those
// in SCENE_BUILDING, and runTool takes their --no-limits out before the command itself reads its
// arguments.
constexpr std::string_view TOOL_USAGE =
    "usage: orvane-tool COMMAND [ARGS...]\n"
    "       orvane-tool COMMAND --help\n"
    "\n"
    "The authoring and inspection command line of the Orvane demo engine.\n"
    "\n"
    "texture, mesh, render, sheet, capture and play refuse a scene that asks for runaway counts\n"
    "(dots, copies, glow and ring-blur copies, grid and sphere segments, particles) with the\n"
    "line and the limit; --no-limits among their arguments builds it anyway.\n"
    "\n"
    "commands:\n";

// The commands that build a scene from a file and so take --no-limits.
constexpr std::string_view SCENE_BUILDING[] = {"texture", "mesh", "render", "capture", "sheet", "play"};

// The table behind toolCommands, commandNamed and runTool. Its order is the order of the command
// list in the usage, and a name is found by a linear scan, so names must be unique and must match
// the string each run function passes to commandNamed, which throws otherwise. Each usage text is
// printed whole by COMMAND --help and by usageError. The size 17 must equal the number of entries:
// more would not compile, and fewer would leave trailing entries with an empty name and a null run
// pointer.
const std::array<ToolCommand, 17> COMMANDS = {{
    {"compile", "scene text to a binary scene script",
     "usage: orvane-tool compile SCENE.txt -o SCENE.bin [--werror]\n"
     "\n"
     "Compiles scene text (and the files it includes) into the binary scene script the demo\n"
     "plays. On an error prints FILE:LINE:COLUMN: message, exits with 1 and writes no output\n"
     "file. Prints the lint warnings (orvane-tool lint --help lists them) one a line as\n"
     "FILE:LINE:COLUMN: warning: message [check] and still writes the script; with --werror\n"
     "they are errors and nothing is written.\n",
     runCompile},
    {"lint", "warnings about scene text that compiles but likely shows something else",
     "usage: orvane-tool lint SCENE.txt [--werror]\n"
     "\n"
     "Compiles the scene text and prints its warnings, one a line as\n"
     "FILE:LINE:COLUMN: warning: message [check]. Exits with 0 (with --werror: 1 when there\n"
     "is a warning), 1 on a compile error.\n",
     runLint},
    {"ops", "the operations of scene text, each parameter's meaning, unit and range",
     "usage: orvane-tool ops [KIND|OP] [--markdown]\n"
     "\n"
     "Lists the operations the scene text compiler knows (all, those of one node kind such as\n"
     "'mesh', or one such as 'TEX_TWIRL'), each with its parameters: name, position, meaning\n"
     "with its unit, the useful range and the value that changes nothing or the usual default.\n"
     "--markdown prints every operation as the README's tables.\n",
     runOps},
    {"decompile", "a binary scene script to scene text",
     "usage: orvane-tool decompile SCENE.bin [-o SCENE.txt]\n"
     "\n"
     "Writes the script as scene text (to standard output without -o). Compiling the text\n"
     "gives back the same bytes. A truncated or malformed script is refused with the byte\n"
     "offset where it goes wrong.\n",
     runDecompile},
    {"info", "counts of what a binary scene script holds",
     "usage: orvane-tool info SCENE.bin\n"
     "\n"
     "Prints the records per node kind, the operations in first (anim) and second (build)\n"
     "lists, the keys, the length of the longest name, and the bytes the records take\n"
     "against the file size.\n",
     runInfo},
    {"eval", "an operation's parameters at a time",
     "usage: orvane-tool eval SCENE.bin NODE LIST INDEX TIME\n"
     "\n"
     "  NODE   texture:K, mesh:K, light:K, camera:K, particles:K (K counts from 0) or clock\n"
     "  LIST   anim or build\n"
     "  INDEX  the operation's position in that list, from 0\n"
     "  TIME   seconds\n"
     "\n"
     "Loads the script as the demo does, evaluates the operation's key-frames at TIME and\n"
     "prints its twelve parameters on one line, each in the shortest form that reads back\n"
     "to the same 32-bit float.\n",
     runEval},
    {"pack", "files into an asset pack",
     "usage: orvane-tool pack FILE... -o PACK.pak\n"
     "\n"
     "Writes an asset pack holding the files in the order given, each entry named by its\n"
     "file's base name. Refuses two files with the same base name and names longer than\n"
     "511 bytes; on an error writes no output file.\n",
     runPack},
    {"unpack", "the entries of an asset pack as files",
     "usage: orvane-tool unpack PACK.pak -d DIR\n"
     "\n"
     "Writes every entry of the pack as a file named by the entry into DIR (made if missing).\n"
     "A malformed pack is refused with the byte offset of the entry that breaks it, and a\n"
     "pack whose entry names are not plain file names (a '/', '.', '..', empty) or repeat\n"
     "an earlier name is refused before anything is written.\n",
     runUnpack},
    {"list", "the entries of an asset pack",
     "usage: orvane-tool list PACK.pak\n"
     "\n"
     "Prints one line per entry in pack order: its name, a space and its size in bytes.\n"
     "A malformed pack is refused with the byte offset of the entry that breaks it.\n",
     runList},
    {"texture", "one texture of a scene as an image file",
     "usage: orvane-tool texture SCENE [--pack PACK.pak] INDEX -o OUT.tga|OUT.png\n"
     "\n"
     "SCENE is a binary scene script, or scene text when its name ends in .txt (then INDEX\n"
     "may be a texture's @name). Loads the scene, builds textures 0 to INDEX in script order\n"
     "as the demo's build pass does (build operations, then animated operations; store slots\n"
     "and the random state carry from one to the next), with PACK.pak as the asset pack, and\n"
     "writes texture INDEX.\n"
     "  .tga  32-bit uncompressed, origin bottom left, pixels as the texture stores them, so\n"
     "        TEX_IMAGE of the file gives the texture back\n"
     "  .png  8-bit RGBA, row 0 of the texture at the bottom of the picture\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runTexture},
    {"mesh", "one mesh of a scene as JSON or OBJ",
     "usage: orvane-tool mesh SCENE [--pack PACK.pak] INDEX -o OUT.json|OUT.obj\n"
     "\n"
     "SCENE is a binary scene script, or scene text when its name ends in .txt (then INDEX\n"
     "may be a mesh's @name). Loads the scene, builds every texture as the texture command\n"
     "does, then mesh INDEX as the demo's build pass does without OpenGL (animated operations,\n"
     "then build operations; MESH_TEXT is skipped: 3D text is not part of the arrays), with\n"
     "PACK.pak as the asset pack, and writes its arrays.\n"
     "  .json  \"positions\", \"texCoords\", \"normals\" (arrays of floats), \"corners\"\n"
     "         ([position, normal, texCoord] indices) and \"vertices\" (the GPU-ready records:\n"
     "         position, normal, tangent, binormal, texCoord); floats in the shortest form\n"
     "         that reads back to the same 32-bit float, NaN and infinities as strings\n"
     "  .obj   v, vt, vn and f lines, for any model viewer\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runMesh},
    {"render", "one frame of a scene at a time, to a PNG",
     "usage: orvane-tool render [SCENE [--pack PACK.pak] [--music M.ogg]] --time T [--fps F] [--size WxH]\n"
     "                          -o OUT.png\n"
     "\n"
     "T is seconds, or BAR:BEAT (e.g. 17:1) when SCENE is scene text that declares a tempo.\n"
     "Builds everything as the demo does, then runs the clock from 0 to T seconds in fixed steps\n"
     "of 1/F seconds (default 60 fps) and writes the frame at T (default 640x480): exactly the\n"
     "picture the demo's main loop gives, drawing a frame after each step, but only the frames\n"
     "that picture reads are drawn, so a late T costs little more than an early one. SCENE is a\n"
     "binary scene script, or scene text when its name ends in .txt; without it the demo linked\n"
     "into this tool is rendered.\n"
     "Headless without a display (SDL's offscreen driver).\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runRender},
    {"sheet", "a contact sheet: stills of the timeline at a fixed step, labelled, in one PNG",
     "usage: orvane-tool sheet [SCENE [--pack PACK.pak] [--music M.ogg]] [--every S] [--size WxH]\n"
     "                         [--columns N] [--fps F] [--from S] [--to S] -o SHEET.png\n"
     "\n"
     "Renders a still every S seconds (default 5) from --from to --to (default 0 to 145 s) at\n"
     "WxH (default 160x120) and lays them out N to a row (default 6), each labelled with its\n"
     "time and, when SCENE is scene text with a tempo, its bar:beat. One pass runs the clock\n"
     "in fixed steps of 1/F seconds (default 60) and draws the frames as render does, so each\n"
     "still is the frame `render --time T --fps F --size WxH` gives. SCENE is a binary scene\n"
     "script, or scene text when its name ends in .txt; without it the demo linked into this\n"
     "tool. Shows a progress bar on stderr; headless without a display.\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runSheet},
    {"capture", "the demo rendered offline into a video, PNG frames or timing figures",
     "usage: orvane-tool capture [SCENE [--pack PACK.pak] [--music M.ogg]] [--fps F] [--size WxH]\n"
     "                           [--from S] [--to S] (-o OUT.mp4|OUT.mkv|DIR/ | --check [--hash-every N])\n"
     "\n"
     "Renders the timeline with a fixed time step of 1/F seconds per frame (default 60 fps,\n"
     "1024x768, 0 to 145 s), so every capture of the same content is the same. SCENE is a binary\n"
     "scene script, or scene text when its name ends in .txt; without it the demo linked into\n"
     "this tool is captured. A --from/--to range that holds no frame is a usage error.\n"
     "\n"
     "  OUT.mp4   H.264 (yuv420p) with the music as AAC, through ffmpeg\n"
     "  OUT.mkv   H.264 with the Ogg Vorbis music as it is\n"
     "  DIR/      numbered PNG frames (frame_000000.png ...; libpng's fast compression) and\n"
     "            music.ogg\n"
     "  --check   no output: prints a hash of every Nth frame (default 60), the wall time per\n"
     "            frame including glFinish and the engine's CPU time per frame (min, median,\n"
     "            max, worst frame)\n"
     "\n"
     "--from S starts on exactly the picture render --time S gives. Frames are encoded on a\n"
     "worker thread while the next ones render.\n"
     "\n"
     "Shows a progress bar on stderr. Ctrl-C stops and leaves a playable file of what was\n"
     "captured. A video is written beside its destination and replaces it only when finished\n"
     "(an older file stays as it was when the capture fails or is stopped by TERM or a kill).\n"
     "Headless without a display (SDL's offscreen driver).\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runCapture},
    {"play", "the development player: a scene in a window, seeking, loops, live reload",
     "usage: orvane-tool play [SCENE [--pack PACK.pak] [--music M.ogg]] [--size WxH] [--fullscreen]\n"
     "\n"
     "Plays a scene with its music in a resizable window: SCENE is a binary scene script, or\n"
     "scene text when its name ends in .txt; without it the demo linked into this tool plays.\n"
     "The scene renders at WxH (default 1024x768) and is scaled into the window with its aspect\n"
     "kept (black bars top and bottom or at the sides); --fullscreen covers the desktop.\n"
     "\n"
     "keys:\n"
     "  Space               pause / resume (the music too)\n"
     "  Left / Right        seek 1 s back / forward; with Shift 10 s (within 0 to 145 s)\n"
     "  Home                restart from 0\n"
     "  [ / ]               mark the start / end of a loop at the current time\n"
     "  L                   loop the marked range on / off\n"
     "  F1                  overlay: time (and bar:beat with a tempo), camera, frame time, fps\n"
     "  Escape              quit\n"
     "\n"
     "Seeking sets the clock to the new time and updates every node there; particles carry on\n"
     "from their current state. The music restarts at the new time.\n"
     "\n"
     "When SCENE or PACK.pak changes on disk (checked twice a second) the scene is loaded and\n"
     "built again at the current time. A scene that does not load keeps the previous one playing\n"
     "(or a black frame) and shows the error on the overlay and on stderr; fix the file and it\n"
     "reloads. The music is read once.\n"
     "A scene over the runaway-count limits is refused; --no-limits builds it anyway.\n",
     runPlay},
    {"import", "a model (OBJ, glTF, PLY, STL, ...) to a mesh file",
     "usage: orvane-tool import MODEL -o OUT.msh [--scale S] [--center] [--flip-v]\n"
     "\n"
     "Converts a model in a format the model importer reads (OBJ, glTF 2.0, PLY, STL and\n"
     "others) into the mesh file the demo's MESH_FILE reads from an asset pack: every mesh of\n"
     "the model with its node transforms applied, triangulated (points and lines left out),\n"
     "each vertex a position with the first texture coordinate set ((0, 0) without one);\n"
     "corners with equal position and texture coordinate share a vertex. No normals are kept\n"
     "(MESH_NORMALS makes them). A model of more than 65,536 such vertices is refused.\n"
     "\n"
     "  --scale S  multiply positions by S (> 0), after --center\n"
     "  --center   move the middle of the bounding box to the origin\n"
     "  --flip-v   v := 1 - v, for texture coordinates counted from the top of the image\n",
     runImport},
    {"synth", "a song text rendered to Ogg Vorbis",
     "usage: orvane-tool synth SONG.txt -o OUT.ogg [--wav OUT.wav] [--no-limits]\n"
     "\n"
     "Renders the song (the song format: README) with the synthesiser at 44,100 Hz stereo and\n"
     "writes it as Ogg Vorbis (variable bit rate, about 128 kbit/s); --wav also writes it as\n"
     "16-bit PCM WAV. The same song always gives the same bytes. Shows a progress bar on\n"
     "stderr. On an error in the song prints FILE:LINE:COLUMN: message, exits with 1 and\n"
     "writes no output file. A song with more than 64 notes starting on one step of a pattern,\n"
     "or more than 512 voices sounding at once (unison copies counted), is refused with\n"
     "FILE:LINE unless --no-limits is given.\n",
     runSynth},
}};

// Prints TOOL_USAGE, then one line per command in table order: two spaces, the name padded with
// spaces to 12 characters, and the summary. Every summary therefore starts 14 characters in; "ops"
// gets nine spaces of padding and "compile" five.
void printToolUsage(std::ostream& out) {
    out << TOOL_USAGE;
    for (const ToolCommand& command : COMMANDS) {
        out << "  " << command.name;
        // The loop starts at the name's length, so the padding is 12 minus that length, and a name
        // of 12 characters or more gets none and runs straight into its summary.
        for (std::size_t i = command.name.size(); i < 12; ++i) out << ' ';
        out << command.summary << '\n';
    }
}

}  // namespace

// The span views the static table, so the references that commandNamed returns stay valid for the
// whole run of the program.
std::span<const ToolCommand> toolCommands() { return COMMANDS; }

// Dispatches on the first argument. No argument or an unknown name is a usage error (exit 2, usage
// on err), and a help request prints the usage on out (exit 0). A command's name runs that command
// with the remaining arguments, after --no-limits has been taken out for the scene-building
// commands.
int runTool(Args args, std::ostream& out, std::ostream& err) {
    // With nothing to run, the command list goes to err, as for any other usage error.
    if (args.empty()) {
        printToolUsage(err);
        return 2;
    }
    // "help" counts only as the first argument; "orvane-tool texture --help" reaches the texture
    // command instead, which prints its own usage.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printToolUsage(out);
        return 0;
    }
    // The first entry whose name equals the argument wins. Matching is exact, so "Texture" or a
    // prefix such as "tex" is an unknown command.
    for (const ToolCommand& command : COMMANDS)
        if (command.name == args[0]) {
            // --no-limits, for the commands that build a scene, anywhere before a "--".
            std::vector<std::string_view> rest(args.begin() + 1, args.end());
            // end is the first "--" among the remaining arguments, or their end when there is
            // none. Arguments from there on are handed to the command untouched, so a --no-limits
            // after "--" stays as given.
            const auto end = std::find(rest.begin(), rest.end(), "--");
            // Only the first --no-limits before end is found.
            const auto flag = std::find(rest.begin(), end, "--no-limits");
            // Checks whether this command is in SCENE_BUILDING; for any other command, --no-limits
            // is left in its arguments, where the command's own parsing sees it.
            const bool builds = std::find(std::begin(SCENE_BUILDING), std::end(SCENE_BUILDING), command.name) !=
                                std::end(SCENE_BUILDING);
            // This is set on every dispatch, so limits are on unless this call is a scene-building
            // command given --no-limits, and nothing set by an earlier runTool call in the same
            // process carries over. For example, "texture s.txt --no-limits 0 -o t.png" turns them
            // off, while "texture s.txt 0 -o t.png -- --no-limits" keeps them on.
            setSceneLimitsEnabled(!(builds && flag != end));
            // Only that one occurrence is removed; a second --no-limits before end stays in rest
            // and reaches the command's argument parsing.
            if (builds && flag != end) rest.erase(flag);
            // rest is a local vector that outlives the call, so the span the command receives
            // stays valid while it runs; the command's return value becomes the process exit code.
            return command.run(rest, out, err);
        }
    // No entry matched: name the argument, print the command list on err, and return the usage
    // exit code.
    err << "orvane-tool: unknown command '" << args[0] << "'\n\n";
    printToolUsage(err);
    return 2;
}

}  // namespace orvane::tool
