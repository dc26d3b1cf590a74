// The model library in a child process (model_library.h).
//
// The child's answer on its pipe: 'E' and a message, or 'R', a u32 file count, each file as a
// u32 length and its path's bytes, then the corners' raw bytes (MeshFileVertex, 20 bytes each)
// to the end. Host byte order: both ends are this program.
#include "orvane_tool/import/model_library.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "orvane_tool/import/model_checks.h"

namespace orvane::tool {
namespace {

constexpr int CHILD_OUT_OF_MEMORY = 3;  // the child's exit code after std::bad_alloc

// The most files the answer names and the longest path: a model that opens more is refused.
constexpr std::size_t MAX_ANSWER_FILES = 256;
// The most bytes the parent reads: the files and the corners of IMPORT_MAX_TRIANGLES triangles.
constexpr std::size_t MAX_ANSWER_BYTES =
    1 + 4 + MAX_ANSWER_FILES * (4 + PATH_MAX) + IMPORT_MAX_TRIANGLES * 3 * sizeof(MeshFileVertex);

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

// ---- the child ---------------------------------------------------------------------------

// The library's file access: only the model, and regular files inside the model's folder (as
// referenceProblem reads the name, and where it really is after symbolic links), read only.
class FolderIOSystem : public Assimp::DefaultIOSystem {
public:
    explicit FolderIOSystem(std::string model) : model_(std::move(model)) {
        const std::size_t slash = model_.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : model_.substr(0, slash + 1);
        char* real = realpath(folder.c_str(), nullptr);
        if (real != nullptr) realFolder_ = real;
        std::free(real);
    }

    bool Exists(const char* file) const override {
        return problem(file, "rb").empty() && DefaultIOSystem::Exists(file);
    }

    Assimp::IOStream* Open(const char* file, const char* mode) override {
        if (const std::string why = problem(file, mode); !why.empty()) {
            if (refusal_.empty())
                refusal_ = "refers to '" + std::string(referenceAsWritten(model_, file)) + "', which " + why +
                           "; a model may read files only inside its own folder";
            return nullptr;
        }
        Assimp::IOStream* stream = DefaultIOSystem::Open(file, mode);
        if (stream != nullptr && std::find(opened_.begin(), opened_.end(), file) == opened_.end())
            opened_.emplace_back(file);
        return stream;
    }

    const std::string& refusal() const { return refusal_; }
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::string problem(const char* file, const char* mode) const {
        if (std::strpbrk(mode, "wa+") != nullptr) return "would be written";
        if (std::string lexical = referenceProblem(model_, file); !lexical.empty()) return lexical;
        struct stat st {};
        if (stat(file, &st) != 0) return {};  // missing: the library says so itself
        if (!S_ISREG(st.st_mode)) return "is not a regular file";
        if (file == model_) return {};
        char* real = realpath(file, nullptr);
        const bool inside = real != nullptr && !realFolder_.empty() &&
                            std::string_view(real).starts_with(realFolder_ == "/" ? "/" : realFolder_ + "/");
        std::free(real);
        return inside ? std::string() : "leads out of the model's folder through a symbolic link";
    }

    std::string model_, realFolder_, refusal_;
    std::vector<std::string> opened_;
};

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

[[noreturn]] void sendError(int out, const std::string& message) {
    writeAll(out, "E", 1);
    writeAll(out, message.data(), message.size());
    _exit(0);
}

void writeU32(int out, std::size_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    writeAll(out, &v, sizeof v);
}

// import's own check of the file before the library reads it (a PLY's declared sizes).
std::string ownCheck(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[3] = {};
    if (!in.read(magic, sizeof magic) || std::string_view(magic, 3) != "ply") return {};
    in.seekg(0);
    const std::vector<char> text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return plyDataProblem(std::as_bytes(std::span(text)));
}

std::size_t countTriangles(const aiScene& scene) {
    std::size_t triangles = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
        for (unsigned f = 0; f < scene.mMeshes[m]->mNumFaces; ++f)
            triangles += scene.mMeshes[m]->mFaces[f].mNumIndices == 3;
    return triangles;
}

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
        if (const std::string problem = ownCheck(path); !problem.empty()) sendError(out, problem);
        Assimp::Importer importer;
        auto* files = new FolderIOSystem(path);
        importer.SetIOHandler(files);  // the importer owns it
        // Node transforms are baked into the vertices, so the meshes come out placed as in the
        // model; polygons become triangles (their winding kept: counter-clockwise from the
        // front); the validation refuses a scene whose faces name vertices it lacks.
        const aiScene* scene = importer.ReadFile(
            path, aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_PreTransformVertices);
        if (!files->refusal().empty()) sendError(out, files->refusal());
        if (scene == nullptr) {
            const std::string reason = importer.GetErrorString();
            sendError(out, "cannot import: " + (reason.empty() ? "not a model file the importer can read" : reason));
        }
        if (const std::size_t triangles = countTriangles(*scene); triangles > IMPORT_MAX_TRIANGLES)
            sendError(out, "has " + std::to_string(triangles) + " triangles; import takes at most " +
                               std::to_string(IMPORT_MAX_TRIANGLES) + ". Simplify the model or split it");
        if (files->opened().size() > MAX_ANSWER_FILES)
            sendError(out, "opens " + std::to_string(files->opened().size()) + " files; import takes at most " +
                               std::to_string(MAX_ANSWER_FILES));
        std::vector<MeshFileVertex> corners;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) addMeshCorners(*scene->mMeshes[m], corners);
        writeAll(out, "R", 1);
        writeU32(out, files->opened().size());
        for (const std::string& file : files->opened()) {
            writeU32(out, file.size());
            writeAll(out, file.data(), file.size());
        }
        writeAll(out, corners.data(), corners.size() * sizeof(MeshFileVertex));
    } catch (const std::bad_alloc&) {
        _exit(CHILD_OUT_OF_MEMORY);
    }
    _exit(0);
}

// ---- the parent --------------------------------------------------------------------------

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

enum class Reading { Done, TooLong, TooLarge };

// Everything the child writes until it closes the pipe, at most MAX_ANSWER_BYTES and until
// `seconds` of wall-clock time have passed.
Reading readAnswer(int fd, int seconds, std::vector<char>& answer) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Reading::TooLong;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked again
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Reading::Done;
        if (answer.size() + static_cast<std::size_t>(n) > MAX_ANSWER_BYTES) return Reading::TooLarge;
        answer.insert(answer.end(), buffer, buffer + n);
    }
}

// The 'R' answer's parts; false when it is malformed (cut short).
bool parseAnswer(const std::vector<char>& answer, LibraryAnswer& parsed) {
    std::size_t pos = 1;
    auto readU32 = [&](std::uint32_t& value) {
        if (answer.size() - pos < sizeof value) return false;
        std::memcpy(&value, answer.data() + pos, sizeof value);
        pos += sizeof value;
        return true;
    };
    std::uint32_t count = 0;
    if (!readU32(count) || count > MAX_ANSWER_FILES) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!readU32(length) || answer.size() - pos < length) return false;
        parsed.files.emplace_back(answer.data() + pos, length);
        pos += length;
    }
    if ((answer.size() - pos) % sizeof(MeshFileVertex) != 0) return false;
    parsed.corners.resize((answer.size() - pos) / sizeof(MeshFileVertex));
    if (!parsed.corners.empty())  // a model of points or lines sends no corners
        std::memcpy(parsed.corners.data(), answer.data() + pos, parsed.corners.size() * sizeof(MeshFileVertex));
    return true;
}

}  // namespace

std::optional<LibraryAnswer> readModelInChild(const std::string& path, const ImportOptions& options,
                                              std::string& error) {
    // A FIFO or a device would block the library's open(), where no processor limit reaches.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string("is not a regular file (") +
                (S_ISDIR(st.st_mode) ? "a directory" : "a FIFO, device or socket") + "); import reads model files";
        return std::nullopt;
    }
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
    const Reading reading = readAnswer(fds[0], options.wallSeconds, answer);
    if (reading != Reading::Done) kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (reading == Reading::TooLong) {
        error = "the model library failed (it ran longer than its " + std::to_string(options.wallSeconds) +
                " s of wall-clock time)";
        return std::nullopt;
    }
    if (reading == Reading::TooLarge) {
        error = "the model library failed (its answer passed " + std::to_string(MAX_ANSWER_BYTES) + " bytes)";
        return std::nullopt;
    }
    const bool clean =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty() && (answer[0] == 'R' || answer[0] == 'E');
    LibraryAnswer parsed;
    if (!clean || (answer[0] == 'R' && !parseAnswer(answer, parsed))) {
        error = "the model library failed (" +
                (clean ? std::string("a cut-short answer") : childFailure(status, options)) + ")";
        return std::nullopt;
    }
    if (answer[0] == 'E') {
        error.assign(answer.begin() + 1, answer.end());
        return std::nullopt;
    }
    return parsed;
}

}  // namespace orvane::tool
