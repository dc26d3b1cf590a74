// Model import through the model library (model_import.h).
#include "orvane_tool/import/model_import.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace orvane::tool {
namespace {

// A vertex as the joining compares it: the bits of x, y, z, u, v, with -0 read as +0 so that
// the two zeros join.
using VertexKey = std::array<std::uint32_t, 5>;

struct VertexKeyHash {
    std::size_t operator()(const VertexKey& key) const {
        std::size_t h = 0;
        for (const std::uint32_t word : key) h = h * 1000003u ^ word;
        return h;
    }
};

VertexKey keyOf(const MeshFileVertex& v) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f + 0.0f); };
    return {bits(v.x), bits(v.y), bits(v.z), bits(v.u), bits(v.v)};
}

class VertexJoiner {
public:
    void addCorner(const MeshFileVertex& v) {
        const auto [it, added] = indexOf_.try_emplace(keyOf(v), static_cast<std::uint32_t>(model_.vertices.size()));
        if (added) model_.vertices.push_back(v);
        model_.indices.push_back(it->second);
    }
    ImportedModel take() { return std::move(model_); }

private:
    ImportedModel model_;
    std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> indexOf_;
};

// The corners of the mesh's triangles, three per triangle, as the library holds them.
void addMeshCorners(const aiMesh& mesh, std::vector<MeshFileVertex>& corners) {
    const aiVector3D* uvs = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) continue;  // a point or a line: nothing to draw
        if (std::any_of(face.mIndices, face.mIndices + 3, [&](unsigned i) { return i >= mesh.mNumVertices; })) continue;
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned i = face.mIndices[k];
            const aiVector3D& p = mesh.mVertices[i];
            const aiVector3D uv = uvs != nullptr ? uvs[i] : aiVector3D(0.0f, 0.0f, 0.0f);
            corners.push_back({p.x, p.y, p.z, uv.x, uv.y});
        }
    }
}

bool finite(const MeshFileVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) && std::isfinite(v.v);
}

void adjust(std::vector<MeshFileVertex>& vertices, const ImportOptions& options) {
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    if (options.center && !vertices.empty()) {
        auto middle = [&](float MeshFileVertex::*axis) {
            const auto [lo, hi] = std::minmax_element(vertices.begin(), vertices.end(),
                                                      [&](const auto& a, const auto& b) { return a.*axis < b.*axis; });
            return ((*lo).*axis + (*hi).*axis) / 2.0f;
        };
        cx = middle(&MeshFileVertex::x);
        cy = middle(&MeshFileVertex::y);
        cz = middle(&MeshFileVertex::z);
    }
    for (MeshFileVertex& v : vertices) {
        v.x = (v.x - cx) * options.scale;
        v.y = (v.y - cy) * options.scale;
        v.z = (v.z - cz) * options.scale;
        if (options.flipV) v.v = 1.0f - v.v;
    }
}

// ---- the model library, in a child process ---------------------------------------------
// The child reads the file with the library and sends back 'R' and the corners' raw bytes, or
// 'E' and a message, on a pipe, then ends. Whatever the library does (a stack overflow on a
// deeply nested file, an endless loop, a leak on an error path) ends with the child.

constexpr int CHILD_OUT_OF_MEMORY = 3;  // the child's exit code after std::bad_alloc

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UNDER_SANITIZER = true;  // its shadow memory does not fit an address-space limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UNDER_SANITIZER = true;
#else
constexpr bool UNDER_SANITIZER = false;
#endif
#else
constexpr bool UNDER_SANITIZER = false;
#endif

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void runChild(const std::string& path, const ImportOptions& options, int out, pid_t parent) {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
    // The child ends with the tool (killed by a signal or `timeout`), not a minute later.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const auto seconds = static_cast<rlim_t>(options.cpuSeconds);
    const rlimit cpu{seconds, seconds + 1};  // SIGXCPU, then SIGKILL a second later
    setrlimit(RLIMIT_CPU, &cpu);
    if (!UNDER_SANITIZER) {
        const rlimit memory{options.memoryBytes, options.memoryBytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    try {
        Assimp::Importer importer;
        // Node transforms are baked into the vertices, so the meshes come out placed as in the
        // model; polygons become triangles (their winding kept: counter-clockwise from the
        // front); the validation refuses a scene whose faces name vertices it lacks.
        const aiScene* scene = importer.ReadFile(
            path, aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_PreTransformVertices);
        if (scene == nullptr) {
            std::string message = std::string("cannot import: ") + importer.GetErrorString();
            if (message == "cannot import: ") message += "not a model file the importer can read";
            writeAll(out, "E", 1);
            writeAll(out, message.data(), message.size());
            _exit(0);
        }
        std::vector<MeshFileVertex> corners;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) addMeshCorners(*scene->mMeshes[m], corners);
        writeAll(out, "R", 1);
        writeAll(out, corners.data(), corners.size() * sizeof(MeshFileVertex));
    } catch (const std::bad_alloc&) {
        _exit(CHILD_OUT_OF_MEMORY);
    }
    _exit(0);
}

// Why the child ended without its answer, for "the model library failed (...)".
std::string childFailure(int status, const ImportOptions& options) {
    if (WIFSIGNALED(status)) {
        const int s = WTERMSIG(status);
        if (s == SIGXCPU || s == SIGKILL)
            return "it used up its " + std::to_string(options.cpuSeconds) + " s of processor time";
        return std::string("it crashed: ") + strsignal(s);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == CHILD_OUT_OF_MEMORY)
        return "it ran out of its " + std::to_string(options.memoryBytes >> 20) + " MiB of memory";
    return "it ended without an answer, exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

std::optional<std::vector<MeshFileVertex>> readModelInChild(const std::string& path, const ImportOptions& options,
                                                             std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot start the model library: ") + std::strerror(errno);
        return std::nullopt;
    }
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start the model library: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(path, options, fds[1], parent);
    }
    close(fds[1]);
    std::vector<char> answer;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.insert(answer.end(), buffer, buffer + n);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty();
    if (!clean || (answer[0] == 'R' && (answer.size() - 1) % sizeof(MeshFileVertex) != 0)) {
        error = "the model library failed (" + (clean ? std::string("a cut-short answer") : childFailure(status, options)) + ")";
        return std::nullopt;
    }
    if (answer[0] == 'E') {
        error.assign(answer.begin() + 1, answer.end());
        return std::nullopt;
    }
    std::vector<MeshFileVertex> corners((answer.size() - 1) / sizeof(MeshFileVertex));
    if (!corners.empty())  // a model of points or lines sends no corners
        std::memcpy(corners.data(), answer.data() + 1, corners.size() * sizeof(MeshFileVertex));
    return corners;
}

}  // namespace

ImportedModel convertCorners(std::span<const MeshFileVertex> corners, const ImportOptions& options) {
    VertexJoiner joiner;
    std::size_t dropped = 0;
    for (std::size_t t = 0; t + 3 <= corners.size(); t += 3) {
        if (!finite(corners[t]) || !finite(corners[t + 1]) || !finite(corners[t + 2])) {
            ++dropped;  // an infinite or NaN corner would poison the bounds and the drawing
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) joiner.addCorner(corners[t + k]);
    }
    ImportedModel model = joiner.take();
    model.droppedTriangles = dropped;
    adjust(model.vertices, options);
    return model;
}

std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error) {
    const auto corners = readModelInChild(path, options, error);
    if (!corners) return std::nullopt;
    ImportedModel model = convertCorners(*corners, options);
    if (model.indices.empty()) {
        error = model.droppedTriangles > 0 ? "every triangle of the model has a non-finite (infinite or NaN) coordinate"
                                           : "the model holds no triangles";
        return std::nullopt;
    }
    return model;
}

}  // namespace orvane::tool
