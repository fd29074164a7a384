// Publishing a large project with orvelle-host: 100 calendars of 1,000 inline events each, on 10 pages.
// The host runs as its own process, as a user runs it; the figures are its wall time and peak memory
// (the child's maximum resident set), and the ratio to copying the same output bytes file by file.
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/project/ProjectFile.h"
#include "host/project/SettingsBlock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const int kPages = 10;
const int kCalendars = 100;
const int kEvents = 1000;
const int kRuns = 3;

struct SRun
{
    double dSeconds;
    long nMaxRssKb;
    int nStatus;
};

SRun RunProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& str : args)
        argv.push_back(const_cast<char*>(str.c_str()));
    argv.push_back(nullptr);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0)
    {
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int nStatus = 0;
    rusage usage{};
    wait4(pid, &nStatus, 0, &usage);
    auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), usage.ru_maxrss, nStatus};
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The same files, read and written whole, as the least work any publisher does for its output.
double CopyTree(const fs::path& from, const fs::path& to)
{
    auto t0 = std::chrono::steady_clock::now();
    for (const auto& entry : fs::recursive_directory_iterator(from))
    {
        fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
        {
            fs::create_directories(target);
            continue;
        }
        std::string bytes = ReadAll(entry.path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

CString EventRecord(int nCalendar, int nEvent)
{
    char sz[160];
    int nDay = 1 + nEvent % 28;
    int nMonth = 1 + (nEvent / 28) % 12;
    if (nEvent % 5 == 0)
        std::snprintf(sz, sizeof sz,
                      "Event %d-%d with a longer name|2024-%02d-%02d|%02d:%02d|||#%02X88D8|./page%d.html",
                      nCalendar, nEvent, nMonth, nDay, nEvent % 24, nEvent % 60, nEvent % 256,
                      nEvent % kPages + 1);
    else
        std::snprintf(sz, sizeof sz, "Event %d-%d|2024-%02d-%02d|%02d:%02d|||#%02X88D8", nCalendar, nEvent,
                      nMonth, nDay, nEvent % 24, nEvent % 60, nEvent % 256);
    return CString::FromUtf8(sz);
}
} // namespace

int main()
{
    const std::string strHost = JoinPath(GetProgramFolder(), "orvelle-host");
    fs::path temp = fs::temp_directory_path() / ("orvelle-bench-" + std::to_string(getpid()));
    fs::create_directories(temp);
    const std::string strProject = (temp / "big.orvelle").string();
    try
    {
        // One calendar with the module's defaults, made by the host itself, is the pattern of all.
        SRun made = RunProcess({strHost, "new", strProject});
        if (made.nStatus != 0)
            throw CHostError("orvelle-host new failed; is the module built?");
        CProject seed = CProjectFile::Load(strProject);
        CSettingsBlock settings = CSettingsBlock::Decode(seed.m_calendars.at(0).strBlock);

        CProject project;
        for (int i = 0; i < kPages; ++i)
            project.AddPage(i == 0 ? "index" : "page" + std::to_string(i + 1), "", "");
        for (int c = 0; c < kCalendars; ++c)
        {
            settings.m_arrEvents.RemoveAll();
            for (int e = 0; e < kEvents; ++e)
                settings.m_arrEvents.Add(EventRecord(c, e));
            project.AddCalendar(c % kPages, settings.Encode());
        }
        CProjectFile::Save(project, strProject);

        std::vector<SRun> runs;
        fs::path out = temp / "out";
        for (int r = 0; r < kRuns; ++r)
        {
            fs::remove_all(out);
            runs.push_back(RunProcess({strHost, "publish", strProject, "--out", out.string()}));
            if (runs.back().nStatus != 0)
                throw CHostError("orvelle-host publish failed");
        }
        std::uintmax_t nBytes = 0;
        int nFiles = 0;
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file())
            {
                nBytes += entry.file_size();
                ++nFiles;
            }
        std::vector<double> copies;
        for (int r = 0; r < kRuns; ++r)
        {
            fs::remove_all(temp / "copy");
            copies.push_back(CopyTree(out, temp / "copy"));
        }

        auto best = std::min_element(runs.begin(), runs.end(),
                                     [](const SRun& a, const SRun& b) { return a.dSeconds < b.dSeconds; });
        long nPeakKb = 0;
        for (const SRun& run : runs)
            nPeakKb = std::max(nPeakKb, run.nMaxRssKb);
        double dCopy = *std::min_element(copies.begin(), copies.end());
        std::printf("project: %d calendars of %d inline events on %d pages, project file %.1f MB\n",
                    kCalendars, kEvents, kPages, fs::file_size(strProject) / 1e6);
        std::printf("publish (orvelle-host process, best of %d): %.3f s", kRuns, best->dSeconds);
        for (const SRun& run : runs)
            std::printf("%s%.3f", &run == &runs.front() ? "  (runs: " : ", ", run.dSeconds);
        std::printf(")\n");
        std::printf("peak memory of the publishing process: %.1f MB\n", nPeakKb / 1024.0);
        std::printf("output: %d files, %.1f MB\n", nFiles, nBytes / 1e6);
        std::printf("copying the same files (best of %d): %.3f s\n", kRuns, dCopy);
        std::printf("ratio publish / copy: %.1f\n", best->dSeconds / dCopy);
    }
    catch (const CHostError& e)
    {
        std::fprintf(stderr, "bench-host-publish: %s\n", e.what());
        fs::remove_all(temp);
        return 1;
    }
    fs::remove_all(temp);
    return 0;
}
