#include "app/play.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/commands.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/snapshot.h"
#include "app/worldmap.h"
#include "host/Prefs.h"
#include "host/World.h"
#include "host/log.h"

#ifdef MOXIE_HAVE_LIBEDIT
#include <histedit.h>
#endif

namespace fs = std::filesystem;

namespace moxie::app {

std::string load_start_scene(Session& s, const std::string& scene, const std::string& relative_to) {
    host::World& w = s.world();
    const bool is_file = scene.find('/') != std::string::npos ||
                         (scene.size() > 5 && scene.substr(scene.size() - 5) == ".json");
    std::vector<std::string> errors;
    if (is_file) {
        auto name = s.add_scene_file(scene, &errors);
        if (name && w.load_scene_now(*name, &errors)) {
            std::error_code ec;
            // Relative to the recording when it sits below it, so that both can move together.
            std::string rel =
                fs::relative(fs::absolute(scene, ec), fs::absolute(relative_to, ec), ec).string();
            if (ec || rel.empty() || rel.rfind("..", 0) == 0)
                rel = fs::absolute(scene).lexically_normal().string();
            return "load-file " + (rel.find(' ') == std::string::npos ? rel : quote(rel));
        }
    } else {
        const std::string name =
            scene.empty() ? (w.build_list().empty() ? "" : w.build_list().front()) : scene;
        if (name.empty()) return "";
        if (w.build_index(name) < 0)
            throw StepError("scene " + quote(name) + " is not in the build list" +
                            did_you_mean(name, w.build_list()));
        if (w.load_scene_now(name, &errors))
            return "load " + (name.find(' ') == std::string::npos ? name : quote(name));
    }
    std::string msg = "scene " + quote(scene) + " was refused:";
    for (const auto& e : errors) msg += "\n    " + e;
    throw StepError(msg);
}

namespace {

// Lines from standard input. While none is complete, `idle` runs; it returns how many milliseconds to
// wait before calling it again (-1: until input comes).
class LineInput {
public:
    virtual ~LineInput() = default;
    virtual std::optional<std::string> read_line(const std::function<int()>& idle) = 0;
};

// Waits for input up to `idle`'s timeout; returns poll's result.
int wait_input(const std::function<int()>& idle) {
    for (;;) {
        const int timeout = idle();
        pollfd p{0, POLLIN, 0};
        const int r = poll(&p, 1, timeout);
        if (r < 0 && errno == EINTR) continue;
        if (r != 0) return r;
    }
}

class FdInput : public LineInput {
public:
    explicit FdInput(bool prompt) : prompt_(prompt) {}
    std::optional<std::string> read_line(const std::function<int()>& idle) override {
        if (prompt_) {
            std::fputs("> ", stdout);
            std::fflush(stdout);
        }
        for (;;) {
            if (const std::size_t nl = buf_.find('\n'); nl != std::string::npos) {
                std::string line = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return line;
            }
            if (eof_) {
                if (buf_.empty()) return std::nullopt;
                std::string line;
                line.swap(buf_);
                return line;
            }
            if (wait_input(idle) < 0) {
                eof_ = true;
                continue;
            }
            char chunk[4096];
            const ssize_t n = ::read(0, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                eof_ = true;
            else
                buf_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    bool prompt_;
    std::string buf_;
    bool eof_ = false;
};

#ifdef MOXIE_HAVE_LIBEDIT
// Line editing, history and completion of step names, with frames running while the player thinks.
class EditInput : public LineInput {
public:
    EditInput() {
        el_ = el_init("moxie", stdin, stdout, stderr);
        hist_ = history_init();
        HistEvent ev;
        history(hist_, &ev, H_SETSIZE, 500);
        el_set(el_, EL_EDITOR, "emacs");
        el_set(el_, EL_SIGNAL, 1);
        el_set(el_, EL_HIST, history, hist_);
        el_set(el_, EL_PROMPT, &EditInput::prompt);
        el_set(el_, EL_CLIENTDATA, this);
        el_set(el_, EL_GETCFN, &EditInput::getc);
        // The wide forms: the narrow EL_ADDFN copies its strings and never frees them.
        el_wset(el_, EL_ADDFN, L"moxie-complete", L"complete a step name", &EditInput::complete);
        el_wset(el_, EL_BIND, L"^I", L"moxie-complete", nullptr);
    }
    ~EditInput() override {
        el_end(el_);
        history_end(hist_);
    }
    std::optional<std::string> read_line(const std::function<int()>& idle) override {
        idle_ = &idle;
        int count = 0;
        const char* line = el_gets(el_, &count);
        idle_ = nullptr;
        if (!line || count <= 0) return std::nullopt;
        std::string s(line, static_cast<std::size_t>(count));
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        if (!s.empty()) {
            HistEvent ev;
            history(hist_, &ev, H_ENTER, s.c_str());
        }
        return s;
    }

private:
    static char* prompt(EditLine*) { return const_cast<char*>("> "); }

    static EditInput* self(EditLine* el) {
        void* p = nullptr;
        el_get(el, EL_CLIENTDATA, &p);
        return static_cast<EditInput*>(p);
    }

    static int read_byte(unsigned char& b) {
        for (;;) {
            const ssize_t n = ::read(0, &b, 1);
            if (n < 0 && errno == EINTR) continue;
            return static_cast<int>(n);
        }
    }

    static int getc(EditLine* el, wchar_t* out) {
        EditInput* me = self(el);
        if (me->idle_ && wait_input(*me->idle_) < 0) return -1;
        unsigned char b = 0;
        const int n = read_byte(b);
        if (n <= 0) return n;
        // UTF-8 to one wide character.
        int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
        wchar_t c = more == 3 ? (b & 0x07) : more == 2 ? (b & 0x0f) : more == 1 ? (b & 0x1f) : b;
        while (more-- > 0) {
            unsigned char k = 0;
            if (read_byte(k) <= 0) return 0;
            c = static_cast<wchar_t>((c << 6) | (k & 0x3f));
        }
        *out = c;
        return 1;
    }

    static unsigned char complete(EditLine* el, int) {
        const LineInfo* li = el_line(el);
        const std::string before(li->buffer, li->cursor);
        if (std::count(before.begin(), before.end(), ' ') > 1) return CC_ERROR;
        std::vector<std::string> hits;
        for (const auto& n : StepRegistry::get().names())
            if (n.compare(0, before.size(), before) == 0) hits.push_back(n);
        for (const char* n : {"help", "quit"})
            if (std::string(n).compare(0, before.size(), before) == 0) hits.emplace_back(n);
        if (hits.empty()) return CC_ERROR;
        std::string common = hits.front();
        for (const auto& h : hits) {
            std::size_t k = 0;
            while (k < common.size() && k < h.size() && common[k] == h[k]) ++k;
            common.resize(k);
        }
        if (hits.size() == 1) common += " ";
        if (common.size() > before.size()) {
            el_insertstr(el, common.substr(before.size()).c_str());
            return CC_REFRESH;
        }
        std::sort(hits.begin(), hits.end());
        std::string list = "\n";
        for (const auto& h : hits) list += h + "  ";
        std::fputs((list + "\n").c_str(), stdout);
        return CC_REDISPLAY;
    }

    EditLine* el_ = nullptr;
    History* hist_ = nullptr;
    const std::function<int()>* idle_ = nullptr;
};
#endif

std::string format_frame_ms(std::int64_t us) {
    std::string s = std::to_string(us / 1000);
    if (us % 1000) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03lld", static_cast<long long>(us % 1000));
        s += buf;
        while (s.back() == '0') s.pop_back();
    }
    return s;
}

}  // namespace

// The scenario a `record` session writes: every step that ran, the frames that passed while the player
// was idle, and after each line the state hashes of the frames it ran (one every few frames), taken as
// each frame ended; a line that ran no frame can be followed by the hash of the state it left.
class Recorder {
public:
    Recorder(const std::string& path, int every) : file_(path), every_(every < 1 ? 1 : every) {
        note_failure();
    }
    bool ok() const { return static_cast<bool>(file_); }
    // Why the file could not be opened or written, when it could not.
    std::string why() const { return std::strerror(errno_); }
    void line(const std::string& s) {
        write(s);
        for (const auto& h : hashes_) write(h);
        hashes_.clear();
        flush();
    }
    void frame_done(Session& s) {
        if (s.run_frame() % every_ == 0) take_hash(s);
    }
    void take_hash(Session& s) {
        hashes_.push_back("hash " + std::to_string(s.run_frame()) + " " + state_hash(s.world(), &s.prefs()));
    }
    // The state the session ended in, unless the last line's hashes already say it.
    void finish(Session& s) {
        take_hash(s);
        if (hashes_.back() == last_) hashes_.clear();
        for (const auto& h : hashes_) write(h);
        hashes_.clear();
        file_.close();
        note_failure();
    }

private:
    void flush() {
        file_.flush();
        note_failure();
    }
    // The first failure's cause: later writes to a failed stream set no errno of their own.
    void note_failure() {
        if (!file_ && !errno_) errno_ = errno ? errno : EIO;
    }
    void write(const std::string& s) {
        file_ << s << "\n";
        last_ = s;
    }

    std::ofstream file_;
    int every_;
    std::vector<std::string> hashes_;  // taken since the last line
    std::string last_;
    int errno_ = 0;
};

namespace {

std::string pref_lines(const host::Prefs& p) {
    std::string out;
    for (const auto& e : p.entries()) {
        switch (e.type) {
            case host::Prefs::Type::Int:
                out += "pref set int " + quote(e.key) + " " + std::to_string(e.i) + "\n";
                break;
            case host::Prefs::Type::Float:
                out += "pref set float " + quote(e.key) + " " + host::str(e.f) + "\n";
                break;
            case host::Prefs::Type::String:
                out += "pref set string " + quote(e.key) + " " + quote(e.s) + "\n";
                break;
        }
    }
    return out;
}

}  // namespace

PlayRun::PlayRun(const PlayOptions& o, std::ostream& out, std::ostream& err)
    : o_(o), out_(out), err_(err), colour_(colour_enabled(2)) {}

PlayRun::~PlayRun() = default;

int PlayRun::start(std::ostream& session_out) {
    const bool recording = !o_.record_file.empty();
    so_.data_dir = o_.data_dir;
    so_.seed = o_.seed;
    so_.frame_us = o_.frame_us;
    so_.time_limit = 1e9;
    so_.profile = o_.profile;
    // A recording is replayed from its own folder, so paths typed while recording start there too.
    so_.base_dir = recording ? fs::absolute(o_.record_file).parent_path().string() : std::string(".");
    s_ = std::make_unique<Session>(so_, session_out);
    for (const auto& e : s_->data_errors()) err_ << paint(colour_, "31", "error: ") << e << "\n";
    if (!s_->data_errors().empty()) return exit_invalid;
    if (recording) {
        rec_ = std::make_unique<Recorder>(o_.record_file, o_.hash_every);
        if (!rec_->ok()) {
            err_ << "moxie: cannot write " << o_.record_file << ": " << rec_->why() << "\n";
            return exit_usage;
        }
        s_->after_frame = [this](Session& x) { rec_->frame_done(x); };
    }
    // The recording starts from the profile as the session found it: whatever the first scene does to it
    // at start, the replay does again.
    const std::string start_prefs = pref_lines(s_->prefs());
    try {
        start_ = load_start_scene(*s_, o_.scene, so_.base_dir);
    } catch (const StepError& e) {
        err_ << paint(colour_, "31", "error: ") << e.what() << "\n";
        return exit_invalid;
    }
    if (rec_) {
        rec_->line("# recorded by moxie record; replay with: moxie replay " + o_.record_file);
        rec_->line("seed " + std::to_string(o_.seed));
        if (o_.frame_us != 16667) rec_->line("frame-ms " + format_frame_ms(o_.frame_us));
        rec_->line("profile fresh");
        if (!start_prefs.empty()) rec_->line(start_prefs.substr(0, start_prefs.size() - 1));
        if (!start_.empty()) {
            rec_->take_hash(*s_);
            rec_->line(start_);
        }
    }
    return -1;
}

std::string PlayRun::screen() const {
    std::string text = screen_snapshot(s_->world());
    if (!o_.no_map) text += world_view(*s_);
    return text;
}

void PlayRun::paced_frame() {
    if (held_by_limit_) return;
    const std::int64_t before = s_->run_frame();
    try {
        s_->frame();
    } catch (const RunStop& e) {
        held_by_limit_ = true;
        err_ << "\n"
             << paint(colour_, "31", "stopped: ") << e.what()
             << "\ntime stands still until a step moves it (`time-limit` sets a later limit)\n";
    } catch (const std::exception& e) {
        err_ << "\n" << e.what() << "\n";
    }
    // Counted by the world's clock: a frame that ran and then hit the time limit still ran.
    idle_frames_ += s_->run_frame() - before;
}

void PlayRun::flush_idle() {
    if (rec_ && idle_frames_ > 0) rec_->line("frames " + std::to_string(idle_frames_));
    idle_frames_ = 0;
}

PlayRun::Outcome PlayRun::line(const std::string& text, std::ostream& err) {
    Outcome r;
    ++line_no_;
    std::optional<Step> step;
    try {
        step = parse_step(text, line_no_, so_.base_dir);
    } catch (const StepError& e) {
        err << paint(colour_, "31", "error: ") << e.what() << "\n";
        return r;
    }
    if (!step) return r;
    r.parsed = true;
    r.output = step->def->group == "Output";
    flush_idle();
    held_by_limit_ = false;
    const std::int64_t before = s_->run_frame();
    try {
        const Check c = s_->execute(*step);
        if (c.ok) {
            r.ran = true;
        } else {
            err << paint(colour_, "31", "failed: ") << step->text << "\n  expected: " << c.expected
                << "\n  observed: " << c.observed << "\n";
        }
    } catch (const StepError& e) {
        err << paint(colour_, "31", "error: ") << e.what() << "\n";
    } catch (const RunStop& e) {
        err << paint(colour_, "31", "stopped: ") << e.what() << "\n";
    }
    if (rec_) {
        // Output changes nothing, and a hash typed at the prompt is not one this recording took.
        if (r.ran && !r.output && step->def->group != "Replay")
            rec_->line(step->text);
        else if (s_->run_frame() > before)
            rec_->line("frames " + std::to_string(s_->run_frame() - before));
    }
    return r;
}

int PlayRun::finish() {
    int code = exit_ok;
    if (rec_) {
        flush_idle();
        rec_->finish(*s_);
        if (!rec_->ok()) {
            err_ << "moxie: cannot write " << o_.record_file << ": " << rec_->why() << "\n";
            code = exit_internal;
        }
        rec_.reset();
    }
    s_->prefs().flush();
    return code;
}

int play(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    if (o.live) return play_live(o, out, err);
    PlayRun run(o, out, err);
    if (const int code = run.start(out); code >= 0) return code;
    Session& s = run.session();
    // The seed replays this game with --seed (or a `seed` step).
    out << "seed " << o.seed << "\n";
    if (run.start_step().empty()) out << "(no scene: the build list is empty; use load or load-file)\n";
    out << run.screen();
    out.flush();

    const bool tty = isatty(0) == 1;
    std::unique_ptr<LineInput> input;
#ifdef MOXIE_HAVE_LIBEDIT
    if (tty && isatty(1) == 1) input = std::make_unique<EditInput>();
#endif
    if (!input) input = std::make_unique<FdInput>(tty);

    // Real time while the player is idle: frames are due at the frame rate from the moment input was
    // awaited; each step re-anchors the clock.
    using clock = std::chrono::steady_clock;
    clock::time_point anchor = clock::now();
    std::int64_t paced = 0;
    std::function<int()> idle = [&]() -> int {
        if (o.step_mode) return -1;
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - anchor).count();
        std::int64_t due = elapsed / o.frame_us;
        // Never try to catch up more than a few frames: a slow terminal must not run time away.
        if (due - paced > 4) {
            paced = due - 4;
        }
        while (paced < due) {
            ++paced;
            run.paced_frame();
        }
        const std::int64_t next_us = (paced + 1) * o.frame_us - elapsed;
        return static_cast<int>(std::max<std::int64_t>(1, next_us / 1000));
    };

    for (;;) {
        anchor = clock::now();
        paced = 0;
        std::optional<std::string> line = input->read_line(idle);
        if (!line) {
            if (tty) out << "\n";
            break;
        }
        // Steps read from a pipe are echoed, so that the transcript reads like a session.
        if (!tty) out << "> " << *line << "\n";
        std::vector<Token> words;
        std::string terr;
        if (tokenize(*line, words, terr) && words.size() == 1 && !words[0].quoted) {
            if (words[0].text == "quit" || words[0].text == "exit") break;
            if (words[0].text == "help") {
                out << steps_help() << "  quit                                  end the session\n";
                continue;
            }
        }
        const PlayRun::Outcome r = run.line(*line, err);
        if (!r.parsed) continue;
        if (!r.output) out << run.screen();
        out.flush();
        if (s.world().quit_requested()) {
            out << "the game asked to quit\n";
            break;
        }
    }
    return run.finish();
}

}  // namespace moxie::app
