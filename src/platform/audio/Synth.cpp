// Recipe parser and renderer. Timing is kept in whole sample frames, so lengths add up exactly
// (tone 0.5 + rest 0.1, repeated 3 times, is 79380 frames = 1.8 s).
#include "platform/audio/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

namespace lantern {
namespace {

constexpr int kRate = SynthResult::kFrequency;
constexpr double kPi = 3.14159265358979323846;
// One frame more than this, kMaxFrames + 1, is the value SatAdd and SatMul settle on, and it means
// "too long" wherever a length is passed around.
constexpr std::int64_t kMaxFrames = static_cast<std::int64_t>(Synth::kMaxSeconds * kRate);
constexpr int kMaxRepeat = 10000;

enum class Wave { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink, Brown };

// One struct serves every statement, and `kind` decides which fields count. The defaults are what
// a statement gets when it names no options.
struct Node {
    enum class Kind { Tone, Noise, Rest, Seq, Mix, Repeat } kind = Kind::Rest;
    int line = 0;
    // Blocks leave this at 0; their length comes from their children through FramesOf.
    std::int64_t frames = 0;  // events only
    // Tone and sweep.
    double f0 = 440.0, f1 = 440.0;
    // When false, the sweep moves by equal ratios instead of equal steps in Hz.
    bool linearSweep = false;
    Wave wave = Wave::Sine;
    // Noise.
    NoiseColor color = NoiseColor::White;
    // Shared options.
    double vol = 0.5;
    // Seconds, except sustain, which is a level from 0 to 1. The 5 ms attack and release ramp a
    // plain tone up from zero and back down, where an abrupt start or end would click.
    double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.005;
    // Cutoffs in Hz; 0 means no filter, a value a recipe cannot ask for because Options accepts 10
    // to 20000.
    double lowpass = 0.0, highpass = 0.0;
    double pan = 0.0;
    double vibratoRate = 0.0, vibratoDepth = 0.0;  // Hz, semitones
    double tremoloRate = 0.0, tremoloDepth = 0.0;  // Hz, 0..1
    // Blocks.
    int count = 1;
    std::vector<Node> children;
};

// Both arguments are at most kMaxFrames + 1, so the sum cannot overflow. Stopping one past the
// limit keeps a recipe that is too long distinct from one of exactly the longest length.
std::int64_t SatAdd(std::int64_t a, std::int64_t b) {
    return std::min<std::int64_t>(a + b, kMaxFrames + 1);
}

std::int64_t SatMul(std::int64_t a, std::int64_t n) {
    if (a == 0 || n == 0) return 0;
    // Dividing first tests for the limit without forming a product that could overflow. With a
    // limit of 300 s, 10000 repeats of a 44100-frame body compare 44100 with 13230001 / 10000 =
    // 1323 and give the capped value. The zero test above also keeps `n` from being a zero
    // divisor.
    if (a > (kMaxFrames + 1) / n) return kMaxFrames + 1;
    return std::min<std::int64_t>(a * n, kMaxFrames + 1);
}

// Walks the whole subtree on each call; nothing is cached. A mix lasts as long as its longest
// child, so 0.5 s beside 0.8 s is 35280 frames, while a seq adds its children up. The renderer
// advances by the same figures, so measured and rendered lengths agree.
std::int64_t FramesOf(const Node& node) {
    switch (node.kind) {
        case Node::Kind::Tone:
        case Node::Kind::Noise:
        case Node::Kind::Rest:
            return node.frames;
        case Node::Kind::Mix: {
            std::int64_t longest = 0;
            for (const auto& c : node.children) longest = std::max(longest, FramesOf(c));
            return longest;
        }
        case Node::Kind::Seq:
        case Node::Kind::Repeat: {
            std::int64_t total = 0;
            for (const auto& c : node.children) total = SatAdd(total, FramesOf(c));
            return node.kind == Node::Kind::Repeat ? SatMul(total, node.count) : total;
        }
    }
    return 0;
}

// ---- Lexing: words with line numbers; '{', '}' and ';' stand alone; '#' at a word start comments.
struct Token {
    std::string text;  // "\n" ends a statement (a newline or ';')
    int line = 0;
};

std::vector<Token> Lex(std::string_view text) {
    std::vector<Token> out;
    int line = 1;
    std::size_t i = 0;
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            // The newline token carries the number of the line it ends, so the count goes up only
            // afterwards.
            out.push_back({"\n", line});
            ++line;
            ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '{' || c == '}') {
            out.push_back({std::string(1, c), line});
            ++i;
        } else if (c == ';') {
            out.push_back({"\n", line});
            ++i;
        } else {
            std::size_t start = i;
            // '#' does not end a word, so the note C#4 stays whole, while a '#' after a space or a
            // separator begins a comment.
            while (i < text.size() && !isSpace(text[i]) && text[i] != '\n' && text[i] != '{' &&
                   text[i] != '}' && text[i] != ';')
                ++i;
            out.push_back({std::string(text.substr(start, i - start)), line});
        }
    }
    // Ends a last statement that has no newline after it, and keeps the list from being empty,
    // which Parser::Peek depends on.
    out.push_back({"\n", line});
    return out;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::optional<double> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // strtod needs a terminated string; numbers are short.
    std::string copy(s);
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    // The whole word must be used up, so "1.5x" is refused, and so are the infinities and NaN that
    // strtod would accept.
    if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ParseSeconds(const std::string& word) {
    std::string w = Lower(word);
    double scale = 1.0;
    // "ms" is tested before "s" because it ends in "s" too: "250ms" gives 0.25, while "0.5s" and
    // "0.5" both give 0.5. Negative values pass through here and are refused by Duration.
    if (w.size() > 2 && w.ends_with("ms")) {
        w.resize(w.size() - 2);
        scale = 0.001;
    } else if (w.size() > 1 && w.ends_with("s")) {
        w.resize(w.size() - 1);
    }
    auto v = ParseNumber(w);
    if (!v) return std::nullopt;
    return *v * scale;
}

std::optional<Wave> ParseWave(const std::string& word) {
    std::string w = Lower(word);
    if (w == "sine" || w == "sin") return Wave::Sine;
    if (w == "square" || w == "sq") return Wave::Square;
    if (w == "triangle" || w == "tri") return Wave::Triangle;
    if (w == "saw" || w == "sawtooth") return Wave::Saw;
    return std::nullopt;
}

std::optional<NoiseColor> ParseColor(const std::string& word) {
    std::string w = Lower(word);
    if (w == "white") return NoiseColor::White;
    if (w == "pink") return NoiseColor::Pink;
    if (w == "brown" || w == "red") return NoiseColor::Brown;
    return std::nullopt;
}

// ---- Parsing.
class Parser {
public:
    // `tokens` must not be empty, as Lex guarantees. `label` starts each error message.
    Parser(std::vector<Token> tokens, std::string_view label)
        : t_(std::move(tokens)), label_(label) {}

    // Meant to be called once, since it uses up the tokens. The public fields below are complete
    // only after it returns. A bad statement is recorded and parsing goes on, so one pass can
    // report several problems.
    std::vector<Node> ParseFile() {
        std::vector<Node> nodes;
        ParseStatements(nodes, /*top=*/true, 0);
        return nodes;
    }

    std::vector<std::string> errors;
    // Set by directives, which apply to the whole recipe wherever they stand outside blocks; when
    // one is repeated, the last valid value holds.
    int channels = 1;
    double gain = 1.0;
    std::uint64_t seed = 1;

private:
    // Past the end this gives the last token again, the newline Lex added, so code that looks
    // ahead after the final word sees the end of a statement.
    const Token& Peek() const { return t_[std::min(i_, t_.size() - 1)]; }
    bool AtEnd() const { return i_ >= t_.size(); }
    bool IsEnd(const Token& tok) const {
        return tok.text == "\n" || tok.text == "}" || tok.text == "{";
    }

    void Error(int line, const std::string& message) {
        std::ostringstream s;
        s << label_ << ":" << line << ": " << message;
        errors.push_back(s.str());
    }

    // Skips the rest of a statement (not a closing brace, which belongs to the enclosing block).
    void SkipStatement() {
        // Counts the braces opened while skipping. Newlines inside them do not stop the skip, so a
        // block that spans several lines is passed over whole.
        int depth = 0;
        while (!AtEnd()) {
            const Token& tok = Peek();
            if (tok.text == "{") ++depth;
            if (tok.text == "}") {
                if (depth == 0) return;
                --depth;
            }
            // The newline is left in place; ParseStatements consumes it.
            if (tok.text == "\n" && depth == 0) return;
            ++i_;
        }
    }

    // Statements until the end (top) or the '}' closing a block opened on `openLine`.
    void ParseStatements(std::vector<Node>& out, bool top, int openLine) {
        while (!AtEnd()) {
            const Token& tok = Peek();
            if (tok.text == "\n") {
                ++i_;
                if (AtEnd()) break;
                continue;
            }
            if (tok.text == "}") {
                if (top) {
                    Error(tok.line, "'}' without a matching '{'");
                    ++i_;
                    continue;
                }
                // The closing brace is consumed here, by the block it ends, so the caller goes on
                // right after it.
                ++i_;
                return;
            }
            ParseStatement(out, top);
        }
        // A nested call that finds its '}' has already returned above, so coming here with `top`
        // false means the tokens ran out. The error names the line of the opening brace.
        if (!top) Error(openLine, "'{' is never closed");
    }

    // Words of the statement up to its end, a '{' or a '}' (not consumed).
    std::vector<Token> Words() {
        std::vector<Token> words;
        while (!AtEnd() && !IsEnd(Peek())) words.push_back(t_[i_++]);
        return words;
    }

    // ParseStatements calls this only on a token that is neither a newline nor '}'. Past the '{'
    // case there is therefore at least one word, which makes `words[0]` valid, and each call
    // consumes something, so the loop there moves forward.
    void ParseStatement(std::vector<Node>& out, bool top) {
        const int line = Peek().line;
        if (Peek().text == "{") {
            Error(line, "'{' without a block statement (repeat, mix or seq)");
            ++i_;
            // The contents are parsed and dropped, so that errors inside are still reported and
            // the matching '}' is not taken for a stray one.
            std::vector<Node> ignored;
            ParseStatements(ignored, false, line);
            return;
        }
        std::vector<Token> words = Words();
        const std::string keyword = Lower(words[0].text);
        if (keyword == "repeat" || keyword == "mix" || keyword == "seq") {
            ParseBlock(out, keyword, words, line);
            return;
        }
        if (Peek().text == "{") {
            Error(line, "'" + words[0].text + "' does not take a block");
            SkipStatement();  // the block goes with it
            return;
        }
        if (keyword == "channels" || keyword == "gain" || keyword == "seed") {
            ParseDirective(keyword, words, line, top);
            return;
        }
        Node node;
        node.line = line;
        std::string error;
        bool ok = false;
        if (keyword == "tone")
            ok = ParseTone(node, words, false, error);
        else if (keyword == "sweep")
            ok = ParseTone(node, words, true, error);
        else if (keyword == "noise")
            ok = ParseNoise(node, words, error);
        else if (keyword == "rest")
            ok = ParseRest(node, words, error);
        else
            error = "unknown statement '" + words[0].text + "'";
        if (ok)
            out.push_back(std::move(node));
        else
            Error(line, error);
    }

    void ParseBlock(std::vector<Node>& out, const std::string& keyword,
                    const std::vector<Token>& words, int line) {
        Node node;
        node.line = line;
        node.kind = keyword == "repeat" ? Node::Kind::Repeat
                    : keyword == "mix"  ? Node::Kind::Mix
                                        : Node::Kind::Seq;
        // With a bad header the block is still parsed, which reports its inner errors and keeps
        // the braces paired; only the node is dropped at the end.
        bool headerOk = true;
        if (keyword == "repeat") {
            std::optional<double> n = words.size() == 2 ? ParseNumber(words[1].text) : std::nullopt;
            // The floor test refuses fractions such as 2.5. A count of 0 is allowed and gives a
            // block of no length.
            if (!n || *n < 0 || *n > kMaxRepeat || std::floor(*n) != *n) {
                Error(line, "repeat needs a whole count from 0 to " + std::to_string(kMaxRepeat));
                headerOk = false;
            } else {
                node.count = static_cast<int>(*n);
            }
        } else if (words.size() != 1) {
            Error(line, keyword + " takes no arguments, only a block");
            headerOk = false;
        }
        // The '{' may follow on the next line.
        std::size_t save = i_;
        while (!AtEnd() && Peek().text == "\n") ++i_;
        if (AtEnd() || Peek().text != "{") {
            // Going back to the newline makes SkipStatement stop there at once. Without it, "seq"
            // on one line and "tone A4 1" on the next would lose the tone as well as the seq.
            i_ = save;
            Error(line, keyword + " needs a block in '{' and '}'");
            SkipStatement();
            return;
        }
        const int openLine = Peek().line;
        ++i_;
        ParseStatements(node.children, false, openLine);
        if (headerOk) out.push_back(std::move(node));
    }

    void ParseDirective(const std::string& keyword, const std::vector<Token>& words, int line,
                        bool top) {
        // The directive's words have been consumed already, so returning here is enough to go on
        // with the next statement.
        if (!top) {
            Error(line, keyword + " is only allowed outside blocks");
            return;
        }
        double v = -1.0;
        const bool isNumber = words.size() == 2 && ParseNumber(words[1].text);
        if (isNumber) v = *ParseNumber(words[1].text);
        if (keyword == "channels") {
            if (!isNumber || (v != 1 && v != 2)) return Error(line, "channels must be 1 or 2");
            channels = static_cast<int>(v);
        } else if (keyword == "gain") {
            if (!isNumber || v < 0 || v > 4)
                return Error(line, "gain must be a number from 0 to 4");
            gain = v;
        } else {
            if (!isNumber || v < 0 || std::floor(v) != v)
                return Error(line, "seed must be a whole number");
            seed = static_cast<std::uint64_t>(v);
        }
    }

    // Limits a single duration; the total is checked in Parse.
    bool Duration(const Token& tok, std::int64_t& frames, std::string& error) {
        auto s = ParseSeconds(tok.text);
        if (!s || *s < 0 || *s > Synth::kMaxSeconds) {
            error = "'" + tok.text + "' is not a duration in seconds (0 to 300)";
            return false;
        }
        // Rounding to whole frames happens here, once per event, so later sums are exact: 0.1 s is
        // 4410 frames. A tiny value such as 0.00001 s rounds to 0 frames and is accepted as an
        // event without sound.
        frames = std::llround(*s * kRate);
        return true;
    }

    // Accepts "440", "440Hz" or a note. The number is tried first, and the note is looked up from
    // the word as written, not from the shortened copy.
    bool Frequency(const Token& tok, double& hz, std::string& error) {
        std::string w = Lower(tok.text);
        if (w.size() > 2 && w.ends_with("hz")) w.resize(w.size() - 2);
        auto v = ParseNumber(w);
        if (!v) {
            double note = Synth::NoteFrequency(tok.text);
            if (note > 0) v = note;
        }
        if (!v || *v < 1.0 || *v > 20000.0) {
            error = "'" + tok.text + "' is not a frequency (1 to 20000 Hz, or a note such as A4)";
            return false;
        }
        hz = *v;
        return true;
    }

    // Options after the fixed arguments, from words[first] on.
    bool Options(Node& node, const std::vector<Token>& words, std::size_t first, bool sweep,
                 std::string& error) {
        std::size_t k = first;
        // Reads the `n` numbers after the option at words[k] and, only if all are there, moves `k`
        // past the option and its numbers. On failure it sets `error`, and the caller must return
        // at once.
        auto numbers = [&](int n, std::vector<double>& out) {
            const std::string name = words[k].text;
            out.clear();
            for (int j = 1; j <= n; ++j) {
                std::optional<double> v =
                    k + j < words.size() ? ParseNumber(words[k + j].text) : std::nullopt;
                if (!v) {
                    error =
                        name + " needs " + std::to_string(n) + (n == 1 ? " number" : " numbers");
                    return false;
                }
                out.push_back(*v);
            }
            k += n + 1;
            return true;
        };
        std::vector<double> v;
        while (k < words.size()) {
            const std::string opt = Lower(words[k].text);
            // Wave names count only for tones and noise colors only for noise, so "tone A4 1 pink"
            // ends as an unknown option. An option given twice keeps its last value.
            if (node.kind == Node::Kind::Tone && ParseWave(opt)) {
                node.wave = *ParseWave(opt);
                ++k;
            } else if (node.kind == Node::Kind::Noise && ParseColor(opt)) {
                node.color = *ParseColor(opt);
                ++k;
            } else if (opt == "linear" && sweep) {
                node.linearSweep = true;
                ++k;
            } else if (opt == "vol") {
                if (!numbers(1, v)) return false;
                if (v[0] < 0 || v[0] > 1) return (error = "vol must be from 0 to 1"), false;
                node.vol = v[0];
            } else if (opt == "adsr") {
                // The times are plain numbers of seconds: 0.005 works, but "5ms" does not, because
                // `numbers` uses ParseNumber and not ParseSeconds.
                if (!numbers(4, v)) return false;
                if (v[0] < 0 || v[1] < 0 || v[3] < 0 || v[2] < 0 || v[2] > 1)
                    return (error = "adsr needs attack, decay, release >= 0 and sustain 0 to 1"),
                           false;
                node.attack = v[0];
                node.decay = v[1];
                node.sustain = v[2];
                node.release = v[3];
            } else if (opt == "lowpass" || opt == "highpass") {
                if (!numbers(1, v)) return false;
                if (v[0] < 10 || v[0] > 20000)
                    return (error = opt + " must be from 10 to 20000 Hz"), false;
                (opt == "lowpass" ? node.lowpass : node.highpass) = v[0];
            } else if (opt == "pan") {
                if (!numbers(1, v)) return false;
                if (v[0] < -1 || v[0] > 1) return (error = "pan must be from -1 to 1"), false;
                node.pan = v[0];
            } else if (opt == "vibrato") {
                if (!numbers(2, v)) return false;
                if (v[0] < 0 || v[0] > 100 || v[1] < 0 || v[1] > 24)
                    return (error =
                                "vibrato needs a rate 0 to 100 Hz and a depth 0 to 24 semitones"),
                           false;
                node.vibratoRate = v[0];
                node.vibratoDepth = v[1];
            } else if (opt == "tremolo") {
                if (!numbers(2, v)) return false;
                if (v[0] < 0 || v[0] > 100 || v[1] < 0 || v[1] > 1)
                    return (error = "tremolo needs a rate 0 to 100 Hz and a depth 0 to 1"), false;
                node.tremoloRate = v[0];
                node.tremoloDepth = v[1];
            } else {
                error = "unknown option '" + words[k].text + "'";
                return false;
            }
        }
        return true;
    }

    bool ParseTone(Node& node, const std::vector<Token>& w, bool sweep, std::string& error) {
        node.kind = Node::Kind::Tone;
        // Counts the keyword too. The duration is thus the last required word, w[need - 1], and
        // options begin at w[need].
        const std::size_t need = sweep ? 4 : 3;
        if (w.size() < need) {
            error = sweep ? "sweep needs a start and end frequency and a duration"
                          : "tone needs a frequency and a duration";
            return false;
        }
        if (!Frequency(w[1], node.f0, error)) return false;
        // A plain tone keeps both frequencies equal, which is how Event knows there is no sweep to
        // compute.
        node.f1 = node.f0;
        if (sweep && !Frequency(w[2], node.f1, error)) return false;
        if (!Duration(w[need - 1], node.frames, error)) return false;
        return Options(node, w, need, sweep, error);
    }

    bool ParseNoise(Node& node, const std::vector<Token>& w, std::string& error) {
        node.kind = Node::Kind::Noise;
        if (w.size() < 2) return (error = "noise needs a duration"), false;
        if (!Duration(w[1], node.frames, error)) return false;
        return Options(node, w, 2, false, error);
    }

    bool ParseRest(Node& node, const std::vector<Token>& w, std::string& error) {
        node.kind = Node::Kind::Rest;
        // Exactly two words, so a rest takes no options.
        if (w.size() != 2) return (error = "rest needs one duration"), false;
        return Duration(w[1], node.frames, error);
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
    std::string label_;
};

// ---- Rendering.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        // The shifts and XORs in Next would turn a zero state into zero for good, so zero is
        // replaced.
        if (state == 0) state = 1;
    }
    double Next() {  // uniform in [-1, 1)
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        std::uint64_t r = state * 0x2545F4914F6CDD1Dull;
        // The top 53 bits, as many as a double holds exactly, are scaled from 0..2^53 to 0..2 and
        // moved down by 1. A value of 0 gives -1 and 2^52 gives 0.
        return double(r >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
};

// Second-order filter with its coefficients already divided by a0. It remembers two past inputs
// and outputs, so each signal needs its own instance; the defaults pass sound through unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(double hz, bool high) {
        Biquad f;
        // Keeps the cutoff below half the sample rate, where the formulas stop working: at 44100
        // Hz, a request for 20000 becomes 19845.
        hz = std::min(hz, kRate * 0.45);
        const double w0 = 2.0 * kPi * hz / kRate;
        // The constant is 1 / sqrt(2), the Q that gives a flat passband with no peak at the
        // cutoff.
        const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * 0.7071067811865476);
        const double a0 = 1.0 + alpha;
        if (high) {
            f.b0 = (1.0 + c) / 2.0 / a0;
            f.b1 = -(1.0 + c) / a0;
        } else {
            f.b0 = (1.0 - c) / 2.0 / a0;
            f.b1 = (1.0 - c) / a0;
        }
        f.b2 = f.b0;
        f.a1 = -2.0 * c / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first; in the other order x2 would receive the new sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Correction that rounds off a waveform's jump over the sample on each side of it, to reduce
// aliasing. `t` is the phase from 0 to 1 and `dt` the phase step per sample. It runs from -1 to 0
// just after the jump and from 0 to 1 just before, and is 0 elsewhere.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// `phase` must lie in [0, 1), as Event keeps it.
double Oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * phase);
        case Wave::Square: {
            double s = phase < 0.5 ? 1.0 : -1.0;
            s += PolyBlep(phase, dt);
            // The square rises at phase 0 and falls at 0.5, so the second correction is shifted by
            // half a cycle and has the opposite sign.
            s -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return s * 0.7;  // a square is louder than a sine of the same peak
        }
        case Wave::Triangle:
            // Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no jumps, so it
            // gets no PolyBlep.
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Saw:
            // At phase 0 this is -1 - (-1) = 0, the middle of the drop from 1 to -1.
            return (2.0 * phase - 1.0 - PolyBlep(phase, dt)) * 0.8;
    }
    return 0;
}

// Turns a node tree into samples by adding each event into a buffer. The buffer must start zeroed
// and hold FramesOf(node) frames after `at`, since writes are not bounds-checked. One random
// generator serves the whole render, so a noise event depends on the seed and on the noise
// rendered before it; the same tree and seed repeat exactly.
class Renderer {
public:
    Renderer(int channels, std::uint64_t seed) : channels_(channels), rng_(seed) {}

    // Adds `node` into `buf` (interleaved) starting at frame `at`.
    void Render(const Node& node, std::vector<float>& buf, std::int64_t at) {
        switch (node.kind) {
            case Node::Kind::Rest:
                return;
            case Node::Kind::Tone:
            case Node::Kind::Noise:
                return Event(node, buf, at);
            case Node::Kind::Mix:
                // Children share one start and simply add up, so the sum may pass 1; Synth::Render
                // limits it after the gain.
                for (const auto& c : node.children) Render(c, buf, at);
                return;
            case Node::Kind::Seq:
                for (const auto& c : node.children) {
                    Render(c, buf, at);
                    // `at` is this call's own copy. Rests write nothing and take up time only
                    // through this step.
                    at += FramesOf(c);
                }
                return;
            case Node::Kind::Repeat: {
                // The body is rendered once and copied, so repeats are cheap and identical.
                Node body;
                // Wrapping the children in a Seq gives the length and the sound of a single pass.
                body.kind = Node::Kind::Seq;
                body.children = node.children;
                const std::int64_t len = FramesOf(body);
                if (len == 0 || node.count == 0) return;
                std::vector<float> once(static_cast<std::size_t>(len * channels_), 0.0f);
                Render(body, once, 0);
                for (int r = 0; r < node.count; ++r) {
                    // Pass `r` starts at r * len: with a body of 26460 frames, three passes begin
                    // at 0, 26460 and 52920.
                    float* dst = buf.data() + (at + r * len) * channels_;
                    for (std::size_t s = 0; s < once.size(); ++s) dst[s] += once[s];
                }
                return;
            }
        }
    }

private:
    static double Envelope(const Node& n, double t, double dur) {
        double a = n.attack, d = n.decay, r = n.release;
        const double sum = a + d + r;
        // Stages longer than the event shrink in proportion. For 0.1 s with attack 0.1, decay 0.1
        // and release 0.2, k is 0.25 and the stages become 0.025, 0.025 and 0.05 s. An attack or
        // decay of 0 skips its branch below, so neither is ever a divisor at 0.
        if (sum > dur && sum > 0) {
            const double k = dur / sum;
            a *= k;
            d *= k;
            r *= k;
        }
        double level;
        if (t < a)
            level = t / a;
        else if (t < a + d)
            level = 1.0 - (1.0 - n.sustain) * (t - a) / d;
        else
            level = n.sustain;
        const double untilEnd = dur - t;
        // The release lies inside the event's duration and does not lengthen it. It scales
        // whatever level is current.
        if (untilEnd < r) level *= std::max(0.0, untilEnd / r);
        return level;
    }

    double Noise(NoiseColor color) {
        const double w = rng_.Next();
        switch (color) {
            case NoiseColor::White:
                return w * 0.7;
            case NoiseColor::Pink: {
                // Paul Kellet's pink filter.
                p_[0] = 0.99886 * p_[0] + w * 0.0555179;
                p_[1] = 0.99332 * p_[1] + w * 0.0750759;
                p_[2] = 0.96900 * p_[2] + w * 0.1538520;
                p_[3] = 0.86650 * p_[3] + w * 0.3104856;
                p_[4] = 0.55000 * p_[4] + w * 0.5329522;
                p_[5] = -0.7616 * p_[5] - w * 0.0168980;
                const double pink =
                    p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362;
                // Set after the sum, so this term reaches the output one sample later.
                p_[6] = w * 0.115926;
                return pink * 0.11;
            }
            case NoiseColor::Brown:
                // Adds up small random steps while the division pulls the sum back towards 0. With
                // `w` between -1 and 1 it cannot leave that range, as (1 + 0.02) / 1.02 = 1.
                brown_ = (brown_ + 0.02 * w) / 1.02;
                return brown_ * 3.5;
        }
        return 0;
    }

    void Event(const Node& n, std::vector<float>& buf, std::int64_t at) {
        const std::int64_t frames = n.frames;
        if (frames <= 0) return;
        const double dur = double(frames) / kRate;
        std::optional<Biquad> lp, hp;
        if (n.lowpass > 0) lp = Biquad::Make(n.lowpass, false);
        if (n.highpass > 0) hp = Biquad::Make(n.highpass, true);
        // Clears the noise filters so that no event carries over the tail of an earlier one. The
        // generator is not reset, so successive noise events differ.
        std::fill(std::begin(p_), std::end(p_), 0.0);
        brown_ = 0.0;
        double phase = 0.0;
        // Panning only lowers the far side: at 0.5 the left gets 0.5 and the right stays at 1.
        // Mono output ignores it.
        const double left = channels_ == 2 ? std::min(1.0, 1.0 - n.pan) : 1.0;
        const double right = channels_ == 2 ? std::min(1.0, 1.0 + n.pan) : 1.0;
        float* out = buf.data() + at * channels_;
        for (std::int64_t i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            double s;
            if (n.kind == Node::Kind::Tone) {
                double f = n.f0;
                if (n.f1 != n.f0) {
                    const double u = t / dur;
                    // Halfway from 100 to 400 Hz, the linear sweep is at 250 and the other at 200,
                    // one octave from each end. Frequency admits nothing below 1 Hz, so f0 is not
                    // a zero divisor.
                    f = n.linearSweep ? n.f0 + (n.f1 - n.f0) * u : n.f0 * std::pow(n.f1 / n.f0, u);
                }
                if (n.vibratoDepth > 0)
                    f *= std::pow(2.0,
                                  n.vibratoDepth * std::sin(2.0 * kPi * n.vibratoRate * t) / 12.0);
                const double dt = f / kRate;
                s = Oscillator(n.wave, phase, dt);
                // Adding up the step, rather than computing frequency times time, keeps the wave
                // continuous while a sweep or vibrato changes its pitch.
                phase += dt;
                phase -= std::floor(phase);
            } else {
                s = Noise(n.color);
            }
            // The filters run before the envelope, so the fades also cover what the filters ring
            // on with.
            if (lp) s = lp->Run(s);
            if (hp) s = hp->Run(s);
            double amp = n.vol * Envelope(n, t, dur);
            // Tremolo only lowers the level, between 1 and 1 - depth; with depth 1 it starts at
            // 0.5.
            if (n.tremoloDepth > 0)
                amp *= 1.0 - n.tremoloDepth * (0.5 + 0.5 * std::sin(2.0 * kPi * n.tremoloRate * t));
            s *= amp;
            if (channels_ == 2) {
                out[i * 2] += float(s * left);
                out[i * 2 + 1] += float(s * right);
            } else {
                out[i] += float(s);
            }
        }
    }

    int channels_;
    Rng rng_;
    double p_[7] = {};
    double brown_ = 0.0;
};

}  // namespace

double Synth::NoteFrequency(std::string_view name) {
    if (name.size() < 2) return 0.0;
    // Indexed by letter from A, in semitones above C, because octave numbers change at C.
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = char(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return 0.0;
    int semitone = kSemis[letter - 'A'];
    std::size_t k = 1;
    if (name[k] == '#') {
        ++semitone;
        ++k;
    } else if (name[k] == 'b' && k + 1 < name.size()) {
        // May go below 0, which the sum further down handles: Cb4 becomes 59, the same as B3.
        --semitone;
        ++k;
    }
    int octave = 0;
    // Everything left must be the octave, minus sign included, so "C-1" is valid, while "C#" alone
    // and "C4x" give 0.
    auto [ptr, ec] = std::from_chars(name.data() + k, name.data() + name.size(), octave);
    if (ec != std::errc() || ptr != name.data() + name.size() || octave < -1 || octave > 9)
        return 0.0;
    // A4 is 12 * 5 + 9 = 69, which gives exactly 440 Hz; each step of 12 doubles or halves it.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

// The parse and the length of a recipe, with its problems; `root` holds its statements in order.
struct Parsed {
    // Holds the length, channels and errors; Synth::Render adds the samples.
    SynthResult facts;
    Node root;
    double gain = 1.0;
    std::uint64_t seed = 0;
};

Parsed Parse(std::string_view text, std::string_view label) {
    Parser parser(Lex(text), label);
    Parsed p;
    p.root.kind = Node::Kind::Seq;
    // Must come before the reads below, because the parser's channels, gain, seed and errors are
    // filled in as it runs.
    p.root.children = parser.ParseFile();
    p.facts.channels = parser.channels;
    p.facts.errors = std::move(parser.errors);
    p.gain = parser.gain;
    p.seed = parser.seed;
    std::int64_t frames = FramesOf(p.root);
    if (frames > kMaxFrames) {
        std::ostringstream s;
        s << label << ":1: the recipe is longer than " << Synth::kMaxSeconds << " s";
        p.facts.errors.push_back(s.str());
        // The error just added means this length is filled with silence, not rendered.
        frames = kMaxFrames;
    }
    // Added only when nothing else went wrong. A recipe of rests alone has a length and is
    // accepted.
    if (frames == 0 && p.facts.errors.empty()) {
        std::ostringstream s;
        s << label << ":1: the recipe makes no sound (no tone, sweep, noise or rest)";
        p.facts.errors.push_back(s.str());
    }
    // A failed recipe still gets a length, so its result is not empty. If some statements were
    // valid, their length is kept instead.
    if (frames == 0 && !p.facts.errors.empty()) frames = std::llround(Synth::kErrorSeconds * kRate);
    p.facts.frames = frames;
    return p;
}

}  // namespace

// Parses in full but renders nothing. Render goes through the same Parse, so both report the same
// length and errors.
SynthResult Synth::Measure(std::string_view text, std::string_view label) {
    return Parse(text, label).facts;
}

SynthResult Synth::Render(std::string_view text, std::string_view label) {
    Parsed p = Parse(text, label);
    SynthResult& result = p.facts;
    const auto values = static_cast<std::size_t>(result.frames * result.channels);
    // Any error silences the whole recipe, including its valid statements, for the length Parse
    // settled on.
    if (!result.errors.empty()) {
        result.pcm.assign(values, 0);
        return result;
    }
    // Without errors, `frames` is exactly FramesOf(p.root), so this buffer fits what the Renderer
    // writes. Floats let overlapping sounds pass 1 until the gain is applied.
    std::vector<float> mixbuf(values, 0.0f);
    Renderer(result.channels, p.seed).Render(p.root, mixbuf, 0);
    result.pcm.resize(mixbuf.size());
    for (std::size_t i = 0; i < mixbuf.size(); ++i) {
        // Gain comes before the limit, so a peak of 1.5 with gain 0.5 becomes 0.75 and is not
        // clipped.
        const double s = std::clamp(double(mixbuf[i]) * p.gain, -1.0, 1.0);
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both within 16 bits.
        result.pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
    }
    return result;
}

}  // namespace lantern
