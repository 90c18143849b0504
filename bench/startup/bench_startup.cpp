// Start-up time (process start to first painted frame) and peak memory of the exercise,
// side by side with a minimal Qt window on the same platform. Runs the two in pairs, in random
// order and after random pauses, and reports medians.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

struct Run {
    double milliseconds = 0;
    long long peakKib = 0;
};

// The program's command line, through the launcher when one is given, such as wine.
std::vector<char *> command_line(const std::string &launcher, const std::string &program)
{
    std::vector<char *> argv;
    if (!launcher.empty())
        argv.push_back(const_cast<char *>(launcher.c_str()));
    argv.push_back(const_cast<char *>(program.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// What a program says on its standard error on the way (Qt's warnings, Wine's) goes nowhere:
// only the driver's own lines are printed.
void discard_errors(posix_spawn_file_actions_t &actions)
{
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
}

// Starts the program and times it until its first line arrives: the probe prints that line
// once its first frame is painted.
bool run_once(const std::string &launcher, const std::string &program, Run &run)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    discard_errors(actions);

    std::vector<char *> argv = command_line(launcher, program);
    const long long start = monotonic_ns();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }

    std::string output;
    long long frameNs = 0;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, std::size_t(count));
        if (frameNs == 0 && output.find('\n') != std::string::npos)
            frameNs = monotonic_ns();
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    if (frameNs == 0
        || std::sscanf(output.c_str(), "first_frame peak_rss_kib %lld", &run.peakKib) != 1) {
        std::fprintf(stderr, "%s printed: %s\n", program.c_str(), output.c_str());
        return false;
    }
    run.milliseconds = double(frameNs - start) / 1e6;
    return true;
}

// Runs the program to its end, its output discarded, as a desktop starts it. Under Wine the
// first run also starts Wine's own programs (its services, the desktop window), which stay up
// with the output they were given: a pipe of run_once's would never reach its end.
bool run_unwatched(const std::string &launcher, const std::string &program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    discard_errors(actions);
    std::vector<char *> argv = command_line(launcher, program);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // --launcher PROGRAM starts the probes through PROGRAM, such as wine for the Windows build;
    // --prime first runs each once to its end, unwatched, as a desktop would (run_unwatched).
    std::string launcher;
    bool prime = false;
    for (;;) {
        if (argc > 2 && std::string(argv[1]) == "--launcher") {
            launcher = argv[2];
            argv += 2;
            argc -= 2;
        } else if (argc > 1 && std::string(argv[1]) == "--prime") {
            prime = true;
            ++argv;
            --argc;
        } else {
            break;
        }
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup [--launcher PROGRAM] [--prime] EXERCISE_PROBE "
                             "MINIMAL_PROBE [RUNS [MAX_RATIO [MAX_MIB]]]\n");
        return 2;
    }
    if (prime && !(run_unwatched(launcher, argv[2]) && run_unwatched(launcher, argv[1]))) {
        std::fprintf(stderr, "a probe failed\n");
        return 1;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    std::vector<double> exerciseMs, minimalMs, exerciseKib, minimalKib, pairRatios;
    // One untimed run of each first: a program just built or not run for a while starts with
    // its pages still to be read.
    Run warmUp;
    if (!run_once(launcher, argv[1], warmUp) || !run_once(launcher, argv[2], warmUp)) {
        std::fprintf(stderr, "a probe did not report its first frame\n");
        return 1;
    }
    // Something on the machine that comes back at a steady pace would, with a steady rhythm of
    // runs, keep landing on the same one of the two programs. A random pause before each run,
    // and a random order within each pair, keep it from favouring either.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pauseMicroseconds(0, 100'000);
    const auto run_after_pause = [&](const char *program, Run &run) {
        usleep(useconds_t(pauseMicroseconds(random)));
        return run_once(launcher, program, run);
    };
    for (int i = 0; i < runs; ++i) {
        Run exercise, minimal;
        const bool exerciseFirst = random() % 2 == 0;
        const bool ran =
            exerciseFirst ? run_after_pause(argv[1], exercise) && run_after_pause(argv[2], minimal)
                          : run_after_pause(argv[2], minimal) && run_after_pause(argv[1], exercise);
        if (!ran) {
            std::fprintf(stderr, "a probe did not report its first frame\n");
            return 1;
        }
        pairRatios.push_back(exercise.milliseconds / minimal.milliseconds);
        exerciseMs.push_back(exercise.milliseconds);
        minimalMs.push_back(minimal.milliseconds);
        exerciseKib.push_back(double(exercise.peakKib));
        minimalKib.push_back(double(minimal.peakKib));
    }

    const double eMs = median(exerciseMs), mMs = median(minimalMs);
    const double eKib = median(exerciseKib), mKib = median(minimalKib);
    std::printf("platform: %s%s%s, %d runs each, medians\n",
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "default",
                launcher.empty() ? "" : ", started by ", launcher.c_str(), runs);
    std::printf("%-16s %14s %16s\n", "", "first frame ms", "peak memory MiB");
    std::printf("%-16s %14.1f %16.1f\n", "exercise", eMs, eKib / 1024);
    std::printf("%-16s %14.1f %16.1f   (%s)\n", "baseline", mMs, mKib / 1024, argv[2]);
    const double ratio = median(pairRatios);
    const double extraMib = (eKib - mKib) / 1024;
    std::printf("ratio %.2fx time (median of the pairs; %.2fx between the medians), %+.1f MiB "
                "memory",
                ratio, eMs / mMs, extraMib);
    if (argc > 5) {
        // The start-up's budget against this baseline.
        const double maxRatio = std::atof(argv[4]);
        const double maxMib = std::atof(argv[5]);
        std::printf(" (limits %.2fx, %+.1f MiB: %s)", maxRatio, maxMib,
                    ratio <= maxRatio && extraMib <= maxMib ? "within" : "OVER");
    } else if (argc > 4) {
        const double maxRatio = std::atof(argv[4]);
        std::printf(" (limit %.2fx: %s)", maxRatio, ratio <= maxRatio ? "within" : "OVER");
    }
    std::printf("\n");
    return 0;
}
