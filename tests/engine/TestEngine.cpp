/*
 * Gives tests two ways to run the game: an engine inside the test process, and the real binary as
 * a child process. TestEngine owns an engine and its temporary data folder, builds objects from
 * JSON and steps frames with a fixed time step. runRunner feeds a whole script to the binary and
 * collects its output, while LiveRunner keeps two pipes open so that commands and replies can
 * alternate. The remaining helpers make fixture files, read PNG sizes and record what an external
 * program was called with.
 */
#include "tests/engine/TestEngine.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/App.h"
#include "engine/core/Assets.h"

namespace testing_support {

std::filesystem::path makeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // calls within one. What an earlier process with the same id left behind is removed next.
    auto p = std::filesystem::temp_directory_path() /
             ("mergedrop-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + tag);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

std::filesystem::path repoAssets() { return MERGEDROP_ASSETS_DIR; }
std::filesystem::path testDir() { return MERGEDROP_TEST_DIR; }

TestEngine::TestEngine(TestEngineOptions o) {
    app::registerAllComponents();
    engine::Log::setEcho(false);
    // The log is shared by the whole process, so it is emptied here to keep messages of an earlier
    // test out of this one's checks.
    engine::Log::clear();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = makeTempDir(info ? info->name() : "engine");
    engine::EngineOptions eo;
    eo.assets = o.assets.empty() ? repoAssets() : o.assets;
    eo.data = data_;
    eo.seed = o.seed;
    eo.width = o.width;
    eo.height = o.height;
    engine_ = std::make_unique<engine::Engine>(eo);
    if (o.modules) engine::installEngineModules(*engine_);
}

TestEngine::~TestEngine() {
    // The engine goes first, so that its shutdown does not meet a missing data folder. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
}

std::vector<engine::SceneObject*> TestEngine::build(const std::string& json) {
    // Parsing reports bad input as a discarded value instead of throwing, and accepts comments in
    // the JSON.
    auto data = engine::Json::parse(json, nullptr, false, true);
    EXPECT_FALSE(data.is_discarded()) << "fixture JSON does not parse";
    if (data.is_discarded()) return {};
    if (!data.is_array()) data = engine::Json::array({data});
    auto& world = engine_->world();
    engine::ReadContext ctx("inline");
    engine::SceneLoader::Built built;
    engine::SceneLoader::buildList(world, data, nullptr, ctx, built, world.currentScene());
    // References are resolved once the whole list is built, so an object may name one that comes
    // later. Only an error-free result is handed to the world, made live and started, in that
    // order.
    engine::SceneLoader::resolve(world, ctx, built.roots);
    EXPECT_FALSE(ctx.failed()) << ctx.errorText();
    if (ctx.failed()) return {};
    world.adopt(built.objects);
    world.addRoots(built.roots);
    world.goLive(built.roots);
    world.runStartPass();
    return built.roots;
}

void TestEngine::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
}

void TestEngine::seconds(double s, double dt) {
    // The clock's unscaled time is used, so this also ends when the time scale is zero. The 1e-9
    // absorbs rounding in the summed steps: 0.4 s at 1/60 s should take 24 frames, not 25.
    double target = engine_->clock().unscaledTime + s - 1e-9;
    while (engine_->clock().unscaledTime < target) engine_->frame(dt);
}

RunResult runRunner(const std::string& args, const std::string& script) {
    auto dir = makeTempDir("runner");
    writeFile(dir / "script.txt", script);
    std::string cmd = std::string(MERGEDROP_BINARY) + " --headless --data " + (dir / "data").string() + " " + args +
                      " --script - < " + (dir / "script.txt").string() + " 2>" + (dir / "err.txt").string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    // A process that did not exit normally, for example one ended by a signal, gives -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir / "err.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    std::istringstream lines(r.out);
    std::string line;
    // Plain text lines are passed over, and a line that starts with a brace but does not parse is
    // left out of dumps.
    while (std::getline(lines, line))
        if (!line.empty() && line[0] == '{') {
            auto j = engine::Json::parse(line, nullptr, false);
            if (!j.is_discarded()) r.dumps.push_back(std::move(j));
        }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

LiveRunner::LiveRunner(const std::string& args, const std::string& dataDir, const std::string& errFile) {
    std::vector<std::string> argv{MERGEDROP_BINARY, "--headless"};
    std::istringstream words(args);
    for (std::string w; words >> w;) argv.push_back(w);
    for (const char* a : {"--data", dataDir.c_str(), "--script", "-"}) argv.emplace_back(a);
    int in[2], out[2];
    // Without both pipes no child is started, and ok() stays false because pid_ is still -1.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        // The child must not keep the write end of its own input, or it would not see the end of
        // input when the parent closes its side.
        close(in[1]);
        close(out[0]);
        std::vector<char*> raw;
        // execv wants a null-terminated array of pointers; these point into the strings of argv,
        // which must stay alive and unchanged until the call.
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(MERGEDROP_BINARY, raw.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    close(in[0]);
    // With the parent's copy of the write end closed, reading from_ reaches the end once the child
    // is gone.
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
}

void LiveRunner::send(const std::string& lines) {
    if (!to_) return;
    fputs(lines.c_str(), to_);
    // The stream to a pipe is buffered; without the flush, dump() could wait for a reply to a
    // command still held here.
    fflush(to_);
}

engine::Json LiveRunner::dump(const std::string& request) {
    send(request + "\n");
    engine::Json j;
    if (!from_) return j;
    char* line = nullptr;
    size_t cap = 0;
    while (getline(&line, &cap, from_) > 0) {
        if (line[0] != '{') continue;
        j = engine::Json::parse(line, nullptr, false);
        break;
    }
    // getline allocates the buffer and may enlarge it on each pass, so one free after the loop
    // covers them all.
    free(line);
    return j;
}

long LiveRunner::rssKiB() const {
    std::ifstream st("/proc/" + std::to_string(pid_) + "/status");
    std::string key;
    long v = -1;
    // Reads the status file word by word; the number follows its key. The result stays -1 if the
    // process or the entry is not there.
    while (st >> key) {
        if (key == "VmRSS:") {
            st >> v;
            break;
        }
    }
    return v;
}

void LiveRunner::closePipes() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    to_ = from_ = nullptr;
}

int LiveRunner::finish() {
    if (to_) fputs("quit\n", to_);
    // Closing flushes the buffered "quit", so it has to come before the wait.
    closePipes();
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Marks the child as reaped, so a later call, such as the destructor's, returns the stored
        // status without waiting again.
        pid_ = -1;
    }
    return exitStatus_;
}

void LiveRunner::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        // Waiting after the signal reaps the child. exitStatus_ is left at -1, which is what
        // finish() returns from then on.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    closePipes();
}

TestEngineOptions sized(int w, int h) {
    TestEngineOptions o;
    o.width = w;
    o.height = h;
    return o;
}

std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // Width and height are big-endian 32-bit numbers at bytes 16 and 20. For example, the bytes 0,
    // 0, 2, 28 give 2 * 256 + 28 = 540.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

RecordingProgram makeRecordingProgram(const std::filesystem::path& dir) {
    RecordingProgram r{dir / "opener.sh", dir / "args.txt"};
    // The script writes to a temporary name and then renames it, so wait(), which polls for the
    // record's existence, does not read a half-written file.
    writeFile(r.program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + r.record.string() + ".tmp'\nmv '" +
                             r.record.string() + ".tmp' '" + r.record.string() + "'\n");
    std::filesystem::permissions(r.program, std::filesystem::perms::owner_all);
    return r;
}

std::pair<std::string, std::string> RecordingProgram::wait() const {
    for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    return {count, arg};
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace testing_support
