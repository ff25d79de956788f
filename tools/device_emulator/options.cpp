/*
 * Turns the command line into one Options value that the device model, the loop and main read
 * afterwards. A single pass over the arguments matches each name in an if chain and converts its
 * value with the strict number and list parsers. The first bad argument ends the pass: the reason
 * and the usage text go to stderr and the caller gets an empty optional. Bounds are checked here
 * because the device model indexes its 256-byte memory with these positions without checking
 * again.
 */
#include "options.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace programmer::emulator {
namespace {

// Printed after every refusal and at the head of the help, so a new option belongs here, in kHelp
// and in the chain of parseOptions.
constexpr const char* kUsage =
    "usage: device-emulator [--memory FILE] [--dump FILE] [--log FILE] [--silent]\n"
    "       [--wrong-echo POS[,POS...]] [--always-wrong-echo POS[,POS...]]\n"
    "       [--stuck POS=VALUE]... [--read-count N] [--wrong-clock-answer] [--short-clock]\n"
    "       [--hangup-after N] [--abandon-write-after MS] [--flood] [--pace]\n"
    "       [--latency MS] [--jitter MS] [--turnaround MS] [--clock W,H,M,S]\n"
    "       [--late MS] [--extra-bytes N] [--stall-read POS,MS] [--spacing MS]\n"
    "       [--chatter MS] [--start-in-write POS] [--double-echo POS[,POS...]]\n"
    "       [--garble POS[,POS...]]\n";

constexpr const char* kHelp =
    "Acts as the controller device on a new pseudo-terminal and prints its path on one line.\n"
    "  --memory FILE            initial memory: the first 256 bytes of FILE (zeros otherwise)\n"
    "  --dump FILE              write the memory to FILE after every completed image write\n"
    "  --log FILE               append every received byte to FILE\n"
    "  --silent                 never answer\n"
    "  --wrong-echo POS,...     the first echo of these image positions is wrong\n"
    "  --always-wrong-echo POS  every echo of these image positions is wrong\n"
    "  --stuck POS=VALUE        memory byte POS holds VALUE and ignores writes (repeatable)\n"
    "  --read-count N           send only the first N bytes on \"R\"\n"
    "  --wrong-clock-answer     answer \"T\" with a byte other than \"U\"\n"
    "  --short-clock            answer \"t\" with three bytes\n"
    "  --hangup-after N         close the line after N received bytes\n"
    "  --abandon-write-after MS drop an unfinished image write after MS ms of silence (off)\n"
    "  --flood                  after the first received byte, send bytes without end\n"
    "  --pace                   send and receive at the line rate of 9600 baud\n"
    "  --latency MS             adapter: hold sent bytes until an MS ms timer ticks or 62 wait\n"
    "  --jitter MS              adapter: each release up to MS ms later, at random\n"
    "  --turnaround MS          wait MS ms before each answer and each echo\n"
    "  --clock W,H,M,S          the clock that \"t\" reports until a \"T\" sets it\n"
    "  --late MS                wait MS ms more before the first answer to each command\n"
    "  --extra-bytes N          send N more bytes after each answer and each echo\n"
    "  --stall-read POS,MS      pause MS ms before image byte POS (0..255) of the answer\n"
    "                           to \"R\", then send the rest\n"
    "  --spacing MS             send each byte at least MS ms after the previous one sent\n"
    "  --chatter MS             from the start, send a byte every MS ms unasked, counting\n"
    "                           0x00, 0x01, ... 0xFF, 0x00, ...: another sender on the line\n"
    "  --start-in-write POS     start inside an image write at image position POS (0..255)\n"
    "                           with nothing pending, as if a write had stopped there\n"
    "  --double-echo POS,...    the first echo of these image positions comes twice\n"
    "  --garble POS,...         the first byte received at these image positions arrives\n"
    "                           inverted (XOR 0xFF): echoed and stored so; a resend is not\n";

// The refusal messages below spell this bound out as 10000, so they have to change along with it.
constexpr long kMaxDelayMs = 10'000;

// Takes the whole text as one decimal number or nothing. Empty text, a leading space or plus sign
// and a number too large for long are refused by from_chars; a minus sign parses and is then left
// to the range check.
std::optional<long> parseNumber(std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit: "12x" yields 12
    // with `end` at the x, so the comparison with the end of the text is what refuses it.
    if (error != std::errc{} || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Keeps order and duplicates, and one bad item refuses the whole list. A returned list has at
// least one value, since empty text fails as a number; "5," fails likewise on the empty item after
// the comma.
std::optional<std::vector<long>> parseList(std::string_view text, long min, long max) {
    std::vector<long> values;
    while (true) {
        const auto comma = text.find(',');
        // Without a comma left, the count is npos and substr yields the rest. "3,7" gives "3",
        // then "7", and returns there.
        const auto value = parseNumber(text.substr(0, comma), min, max);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos)
            return values;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

// Later arguments win for single-valued options, while position lists and stuck bytes accumulate.
// The result is empty on a refusal; with helpShown set, the caller is meant to stop without
// running.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    // Returns nullopt so that a branch can refuse in one statement. The precision in the format is
    // needed because a string_view need not end in a null character.
    auto fail = [](std::string_view why) {
        std::fprintf(stderr, "device-emulator: %.*s\n%s", int(why.size()), why.data(), kUsage);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const bool hasValue = i + 1 < argc;
        // Consumes the next argument, so a branch calls it once and only after hasValue was found
        // true; past the end, argv holds a null pointer. The argument is taken whatever it looks
        // like, even if it starts with dashes.
        auto value = [&]() -> std::string_view { return argv[++i]; };

        if (name == "--help" || name == "-h") {
            std::printf("%s\n%s", kUsage, kHelp);
            options.helpShown = true;
            return options;
        } else if (name == "--silent") {
            options.silent = true;
        } else if (name == "--wrong-clock-answer") {
            options.wrongClockAnswer = true;
        } else if (name == "--short-clock") {
            options.shortClock = true;
        } else if (name == "--pace") {
            options.pace = true;
        } else if (name == "--flood") {
            options.flood = true;
        } else if (!hasValue) {
            // Flags without a value are matched above this test, so they may come last. An unknown
            // name in last place also ends here, hence the two reasons in the message.
            return fail("unknown option or missing value: " + std::string(name));
        } else if (name == "--memory") {
            options.memoryFile = value();
        } else if (name == "--dump") {
            options.dumpFile = value();
        } else if (name == "--log") {
            options.logFile = value();
        } else if (name == "--wrong-echo" || name == "--always-wrong-echo" ||
                   name == "--double-echo" || name == "--garble") {
            const auto list = parseList(value(), 0, 255);
            if (!list)
                return fail(std::string(name) + " positions must be 0..255");
            // The last arm takes whatever name is left: a name added to the condition above needs
            // its own arm here, or its positions land in garble.
            auto& target = name == "--wrong-echo"          ? options.wrongEcho
                           : name == "--always-wrong-echo" ? options.alwaysWrongEcho
                           : name == "--double-echo"       ? options.doubleEcho
                                                           : options.garble;
            target.insert(list->begin(), list->end());
        } else if (name == "--start-in-write") {
            const auto position = parseNumber(value(), 0, 255);
            if (!position)
                return fail("--start-in-write must be 0..255");
            options.startInWrite = int(*position);
        } else if (name == "--read-count") {
            // A count, not a position, so 256 is allowed: it is the full image. The device model
            // uses it as an offset from the start of its memory.
            const auto count = parseNumber(value(), 0, 256);
            if (!count)
                return fail("--read-count must be 0..256");
            options.readCount = int(*count);
        } else if (name == "--hangup-after") {
            // The loop counts a byte before comparing, so 0 would act just like 1.
            const auto count = parseNumber(value(), 1, 1L << 30);
            if (!count)
                return fail("--hangup-after must be a positive count");
            options.hangupAfter = *count;
        } else if (name == "--stuck") {
            const std::string_view text = value();
            const auto equals = text.find('=');
            const auto position = parseNumber(text.substr(0, equals), 0, 255);
            // The npos case is split off because npos + 1 wraps to 0: "7" without an equals sign
            // would otherwise be read as both position and value.
            const auto byte = equals == std::string_view::npos
                                  ? std::nullopt
                                  : parseNumber(text.substr(equals + 1), 0, 255);
            if (!position || !byte)
                return fail("--stuck takes POS=VALUE (each 0..255)");
            options.stuck[int(*position)] = std::uint8_t(*byte);
        } else if (name == "--abandon-write-after") {
            const auto ms = parseNumber(value(), 1, kMaxDelayMs);
            if (!ms)
                return fail("--abandon-write-after must be 1..10000 ms");
            options.abandonWriteAfterMs = int(*ms);
        } else if (name == "--chatter") {
            // The period must not be 0: the loop's chatter steps its due time by it until that
            // passes the present, and would never get there while the line has unsent bytes.
            const auto ms = parseNumber(value(), 1, kMaxDelayMs);
            if (!ms)
                return fail("--chatter must be 1..10000 ms");
            options.chatterMs = int(*ms);
        } else if (name == "--extra-bytes") {
            const auto count = parseNumber(value(), 0, 256);
            if (!count)
                return fail("--extra-bytes must be 0..256");
            options.extraBytes = int(*count);
        } else if (name == "--stall-read") {
            // One upper bound serves both numbers here, so the position gets its tighter limit
            // below: "300,50" passes the list parser and is refused there. The size is tested
            // before the first item is read.
            const auto list = parseList(value(), 0, kMaxDelayMs);
            if (!list || list->size() != 2 || (*list)[0] > 255)
                return fail("--stall-read takes POS,MS (POS 0..255, MS 0..10000)");
            options.stallRead = std::pair<int, int>(int((*list)[0]), int((*list)[1]));
        } else if (name == "--latency" || name == "--jitter" || name == "--turnaround" ||
                   name == "--late" || name == "--spacing") {
            const auto ms = parseNumber(value(), 0, kMaxDelayMs);
            if (!ms)
                return fail(std::string(name) + " must be 0..10000 ms");
            // As with the position lists, the last arm catches the remaining name, here
            // --turnaround.
            auto& target = name == "--latency"   ? options.latencyMs
                           : name == "--jitter"  ? options.jitterMs
                           : name == "--late"    ? options.lateMs
                           : name == "--spacing" ? options.spacingMs
                                                 : options.turnaroundMs;
            target = int(*ms);
        } else if (name == "--clock") {
            // The limit is what fits a byte, not what a clock can show: 9,99,99,99 is accepted and
            // reported as given.
            const auto list = parseList(value(), 0, 255);
            if (!list || list->size() != 4)
                return fail("--clock takes W,H,M,S (each 0..255)");
            for (std::size_t k = 0; k < 4; ++k)
                options.clock[k] = std::uint8_t((*list)[k]);
        } else {
            // Reached by an unknown name that has another argument after it.
            return fail("unknown option: " + std::string(name));
        }
    }
    return options;
}

} // namespace programmer::emulator
