// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program's start-up probe and the minimal probe in turn, and reports the median wall
// time from process start to the first paint of the main menu, the median peak memory, and,
// where valgrind is installed, the instructions of one run of each (callgrind's count, which
// does not swing with the machine's load as wall time does). Then the program's start-up again
// with ten teachers' examples in the user's data folder, against the same folder empty.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Run {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

Run runOnce(const char* program, const char* show = nullptr, const char* painted = nullptr,
            const std::string& dataHome = {}) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!dataHome.empty())
            setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        // Qt's notes about the offscreen platform would bury the figures.
        if (!std::freopen("/dev/null", "w", stderr))
            _exit(126);
        execl(program, program, show, painted, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

// The instructions callgrind counts for one run of the probe, or 0 without valgrind.
long long instructions(const char* program, const std::string& dataHome = {}) {
    const std::string command =
        (dataHome.empty() ? std::string() : "XDG_DATA_HOME='" + dataHome + "' ") +
        "valgrind --tool=callgrind --callgrind-out-file=/dev/null " + program + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return 0;
    long long count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, output))
        if (const char* found = std::strstr(line, "Collected : "))
            count = std::atoll(found + std::strlen("Collected : "));
    pclose(output);
    return count;
}

// What a probe shows: its size and the digest of its pixels, as its PASAPAS_PROBE_SHOWS mode
// prints them.
std::string shownBy(const char* program) {
    const std::string command = std::string("PASAPAS_PROBE_SHOWS=1 ") + program + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return {};
    std::string shown;
    char line[512];
    while (std::fgets(line, sizeof line, output))
        shown += line;
    pclose(output);
    return shown;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A user's data folder of its own, removed at the end: empty, or with ten teachers' examples in
// its "pasapas/exemples", each a copy of the seventh shipped example's folder.
class DataHome {
public:
    explicit DataHome(int examples) {
        char pattern[] = "/tmp/pasapas-startup-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
        const std::filesystem::path folder = m_path / "pasapas" / "exemples";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < examples; ++i)
            copyOfSeventh(folder / ("prof-" + std::to_string(i + 10)));
    }
    ~DataHome() { std::filesystem::remove_all(m_path); }
    std::string path() const { return m_path.string(); }

private:
    // A page is its example's by its name, so each copy's page is named after its folder, as
    // the guide says: a copy left with the seventh's page name would be left out of the menu.
    static void copyOfSeventh(const std::filesystem::path& to) {
        std::filesystem::copy(SEVENTH_EXAMPLE, to);
        const std::string page = to.filename().string() + ".rtf";
        std::filesystem::rename(to / "exemple7.rtf", to / page);
        std::ifstream in(to / "exemple.json", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string shipped = "\"page\": \"exemple7.rtf\"";
        const std::size_t at = text.find(shipped);
        if (at == std::string::npos) {
            std::fprintf(stderr, "the seventh example names no page exemple7.rtf\n");
            std::exit(1);
        }
        text.replace(at, shipped.size(), "\"page\": \"" + page + "\"");
        std::ofstream(to / "exemple.json", std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path m_path;
};

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A floor is a floor only if it shows what the program shows.
    const std::string ownShows = shownBy(PASAPAS_PROBE), floorShows = shownBy(MINIMAL_PROBE);
    std::printf("the floor shows the main menu's pixels: %s",
                !ownShows.empty() && ownShows == floorShows ? "yes\n" : "NO\n");
    std::vector<double> ownTimes, floorTimes;
    std::vector<long> ownPeaks, floorPeaks;
    runOnce(PASAPAS_PROBE);  // warm the file cache for both
    runOnce(MINIMAL_PROBE);
    for (int i = 0; i < runs; ++i) {
        const Run own = runOnce(PASAPAS_PROBE);
        const Run floor = runOnce(MINIMAL_PROBE);
        ownTimes.push_back(own.milliseconds);
        ownPeaks.push_back(own.peakKilobytes);
        floorTimes.push_back(floor.milliseconds);
        floorPeaks.push_back(floor.peakKilobytes);
    }
    const double own = median(ownTimes), floor = median(floorTimes);
    std::printf("runs: %d (platform %s)\n", runs, getenv("QT_QPA_PLATFORM"));
    std::printf("start-up to the main menu painted: %.1f ms (median)\n", own);
    std::printf("minimal Qt Widgets program with the same menu bar: %.1f ms (median)\n", floor);
    std::printf("ratio: %.2f (target at most 1.10)\n", own / floor);
    std::printf(
        "peak memory: %ld KiB, minimal program %ld KiB (medians), ratio %.2f (target at most "
        "1.15)\n",
        median(ownPeaks), median(floorPeaks),
        double(median(ownPeaks)) / double(median(floorPeaks)));
    if (const long long ownCount = instructions(PASAPAS_PROBE); ownCount > 0) {
        const long long floorCount = instructions(MINIMAL_PROBE);
        std::printf(
            "instructions: %.1f M, minimal program %.1f M, ratio %.3f (target at most 1.05)\n",
            ownCount / 1e6, floorCount / 1e6, double(ownCount) / double(floorCount));
    } else {
        std::printf("instructions: valgrind is not installed\n");
    }
    std::vector<long> pairPeaks;
    for (int i = 0; i < runs; ++i)
        pairPeaks.push_back(runOnce(PASAPAS_PROBE, "figure1sch", "exemple1sch").peakKilobytes);
    std::printf("peak memory with example 1's diagram pair open: %ld KiB (median)\n",
                median(pairPeaks));

    // Teachers' examples are found and their entries read at start; checking and laying them
    // out waits until the menu is shown, so ten of them cost the pupil little.
    const DataHome none(0), ten(10);
    std::vector<double> noneTimes, tenTimes;
    runOnce(PASAPAS_PROBE, nullptr, nullptr, ten.path());
    for (int i = 0; i < runs; ++i) {
        noneTimes.push_back(runOnce(PASAPAS_PROBE, nullptr, nullptr, none.path()).milliseconds);
        tenTimes.push_back(runOnce(PASAPAS_PROBE, nullptr, nullptr, ten.path()).milliseconds);
    }
    const double noneTime = median(noneTimes), tenTime = median(tenTimes);
    std::printf(
        "start-up with ten teachers' examples: %.1f ms, without them %.1f ms (medians), ratio "
        "%.2f (target at most 1.05)\n",
        tenTime, noneTime, tenTime / noneTime);
    if (const long long noneCount = instructions(PASAPAS_PROBE, none.path()); noneCount > 0) {
        const long long tenCount = instructions(PASAPAS_PROBE, ten.path());
        std::printf(
            "instructions with ten teachers' examples: %.1f M, without them %.1f M, ratio %.3f "
            "(target at most 1.05)\n",
            tenCount / 1e6, noneCount / 1e6, double(tenCount) / double(noneCount));
    }
    return 0;
}
