// import's own checks around the model library, on what a hostile model file can say.
//
// References: the library opens the model's external files (glTF buffers, OBJ material
// libraries, ...) by names the model gives, joined to the model's folder as written. A model
// may only read files inside its own folder: referenceProblem refuses an absolute path, a URI
// scheme (file:, http:, ...; data: URIs never reach a file), and a path that leads out with
// "..". (The library's own fallback guesses pass through the same check.)
//
// Declared sizes: a PLY header says how many elements follow; plyDataProblem refuses a file
// whose data cannot hold them (ten million faces declared, one given, would otherwise keep the
// library busy for minutes and give ten million triangles).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace orvane::tool {

// The most triangles import takes: four per vertex of the largest mesh file (65,536 vertices),
// twice what a closed surface has (two per vertex), so only a model that repeats triangles or
// makes slivers reaches it. Its corners are 15 MiB, the most the child process sends back.
inline constexpr std::size_t IMPORT_MAX_TRIANGLES = 262144;

// Empty when the library may open `requested` for the model at `modelPath`; else why not, as a
// phrase ("is an absolute path"). Lexical only: the caller also checks where the file really is
// (symbolic links) and that it is a regular file.
std::string referenceProblem(std::string_view modelPath, std::string_view requested);

// `requested` as the model wrote it: without the model's folder in front when it has it.
std::string_view referenceAsWritten(std::string_view modelPath, std::string_view requested);

// Empty when `bytes` are no PLY file, a PLY file whose header this check cannot follow (the
// library then judges it), or one whose data is long enough for what its header declares;
// else why not, as a sentence.
std::string plyDataProblem(std::span<const std::byte> bytes);

}  // namespace orvane::tool
