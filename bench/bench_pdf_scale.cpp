// Linked PDF at trial scale: generated transcripts of 500, 2,000 and 4,000 pages
// (25 lines a page, a one-word common word list, so the index is long) printed to
// PDF by the real velmar and tessalin programs, plain, with the linked word index,
// encrypted (AES-128) and signed, and split at 5 MB (the largest part shown), next to
// enscript | ps2pdf on the same text in the
// same run. Each run is a child process: wall time, its peak resident memory (from
// wait4) and the file's size. Prints a Markdown table.
//
//   bench_pdf_scale [--pages 500,2000,4000] [--only velmar,tessalin,peer] [--check] [--keep]
//
// The binaries are those of this build (QV_BENCH_BINARIES names another build's
// directory). CPU seconds are shown beside wall time: on a shared machine they are
// the steadier measure.
// --check runs qpdf --check on every file written (not timed). The peer needs the
// enscript and ghostscript packages; without them its rows are left out.
//
// Long trials: with 2,000 among the page counts, every larger count gets a second table
// of its wall time, CPU time and peak memory as multiples of the 2,000-page run of the
// same program and variant, against the budget (a 10,000-page job with its index takes
// at most 5.5 times the time and the memory of 2,000 pages):
//   bench_pdf_scale --pages 2000,10000 --only velmar,tessalin
// A run whose word index stopped short (the reporter was told it is out of memory) is
// marked "index incomplete".
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/benchrequire.h"
#include "benchtext.h"
#include "common/files.h"
#include "common/infofile.h"
#include "common/integers.h"
#include "common/settings.h"
#include "pdf/finishing.h"

#ifndef QV_BINARY_DIR
#define QV_BINARY_DIR "."
#endif

namespace {

struct Measure {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user and system time of the processes
    long peakKb = 0;
    bool indexIncomplete = false;  // the run told that the word index is out of memory
};

// Starts `argv` in `dir` with standard input from `in` (or /dev/null) and standard
// output to `out` (or the log), standard error to the log. Returns the pid.
pid_t Start(const std::vector<std::string>& argv, const std::string& dir, int in, int out, int log) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("QVHOME", (dir + "/home").c_str(), 1);
    int null = open("/dev/null", O_RDONLY);
    dup2(in >= 0 ? in : null, 0);
    dup2(out >= 0 ? out : log, 1);
    dup2(log, 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool Wait(pid_t pid, long& peakKb, double& cpu) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peakKb = usage.ru_maxrss;
    cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A pipeline of one or two programs; the peak is the sum of both processes' peaks
// (they run at the same time).
Measure Run(const std::vector<std::vector<std::string>>& stages, const std::string& dir, const std::string& output) {
    const std::string logPath = dir + "/run.log";
    const long logBefore = std::max<long>(0, static_cast<long>(qv::FileSize(logPath)));
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int out = output.empty() ? -1 : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    if (stages.size() == 1) {
        pids.push_back(Start(stages[0], dir, -1, out, log));
    } else {
        int p[2];
        if (pipe(p) != 0) return {};
        pids.push_back(Start(stages[0], dir, -1, p[1], log));
        close(p[1]);
        pids.push_back(Start(stages[1], dir, p[0], out, log));
        close(p[0]);
    }
    Measure m;
    m.ok = true;
    for (pid_t pid : pids) {
        long kb = 0;
        double cpu = 0;
        if (!Wait(pid, kb, cpu)) m.ok = false;
        m.peakKb += kb;
        m.cpuSeconds += cpu;
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (out >= 0) close(out);
    close(log);
    std::string told;
    if (qv::ReadWholeFile(logPath, told) && static_cast<long>(told.size()) > logBefore)
        m.indexIncomplete = told.find("Out of memory", static_cast<size_t>(logBefore)) != std::string::npos;
    return m;
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string d; std::getline(dirs, d, ':');)
        if (access((d + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

// Question and answer testimony over a vocabulary of a few thousand words, 25 lines
// a page; a signature line near the end. `plain` gets the same lines as text.
std::string Transcript(int pages, std::string& plain) {
    std::mt19937 random(42);
    const std::vector<std::string> vocabulary = qvbench::Vocabulary(random);
    std::string out = ". RC=BENCH\r\n.QN ON\r\n";
    plain.clear();
    int lines = pages * 25;
    for (int i = 0; i < lines; ++i) {
        if (i == lines - 3) out += ".ES\r\n";
        std::string line = (i % 2 == 0) ? "    Q.   " : "    A.   ";
        int words = 6 + static_cast<int>(random() % 6);
        for (int k = 0; k < words; ++k) {
            if (k) line += ' ';
            line += vocabulary[random() % vocabulary.size()];
        }
        line += (i % 2 == 0) ? "?" : ".";
        out += line + "\r\n";
        plain += line + "\n";
    }
    return out;
}

bool MakeCertificate(const std::string& p12Path) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Bench Reporter"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
    PKCS12* p12 = ok ? PKCS12_create("", "signer", key, cert, nullptr, 0, 0, 0, 0, 0) : nullptr;
    ok = p12 != nullptr;
    if (ok) {
        unsigned char* der = nullptr;
        int len = i2d_PKCS12(p12, &der);
        ok = len > 0 && qv::ReplaceFile(p12Path, std::string(reinterpret_cast<char*>(der), static_cast<size_t>(len)));
        OPENSSL_free(der);
        PKCS12_free(p12);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

struct Variant {
    const char* name;
    bool index;
    bool encrypt;
    bool sign;
    bool filing = false;     // a PDF for filing (esign.atf's encryption is then not applied)
    int splitMegabytes = 0;  // "Split at N MB" (0: one file)
};

const Variant kVariants[] = {
    {"plain", false, false, false},
    {"index", true, false, false},
    {"index, encrypted", true, true, false},
    {"index, encrypted, signed", true, true, true},
    {"index, filing copy", true, true, false, true},
    {"index, filing copy, signed", true, true, true, true},
    {"index, split at 5 MB", true, false, false, false, 5},
};

// The parts of a split file (NAME-1.PDF, ...): their count and the largest one.
int SplitParts(const std::string& dir, const std::string& name, std::string& largest) {
    int parts = 0;
    int64_t most = -1;
    for (int k = 1;; ++k) {
        const std::string part = qv::ResolveFileName(dir + "/" + name + "-" + std::to_string(k) + ".pdf");
        if (!qv::FileExists(part)) break;
        ++parts;
        if (qv::FileSize(part) > most) {
            most = qv::FileSize(part);
            largest = part;
        }
    }
    return parts;
}

void SetSecurity(const std::string& dir, const Variant& v) {
    std::filesystem::remove(dir + "/esign.atf");
    if (!v.encrypt && !v.sign) return;
    qv::EsignSettings esign;
    esign.setSignerName("Bench Reporter");
    esign.setEncryptOnlyWithPassword(v.encrypt ? 0 : 1);  // 0: always encrypt
    esign.setAllowPrinting(1);                            // printing allowed
    esign.setOpenPassword(v.encrypt ? "bench" : "");
    esign.Save(dir + "/esign.atf");
}

std::vector<int> ParseList(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (qv::LeadingInteger<int>(item) > 0) out.push_back(qv::LeadingInteger<int>(item));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> pageCounts = {500, 2000, 4000};
    std::string only = "velmar,tessalin,peer";
    bool check = false;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--pages" && i + 1 < argc)
            pageCounts = ParseList(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--check")
            check = true;
        else if (a == "--keep")
            keep = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_pdf_scale [--pages 500,2000,4000] [--only velmar,tessalin,peer] [--check]\n");
            return 2;
        }
    }
    // QV_BENCH_BINARIES: another build's binary directory (to compare two builds).
    const std::string bin = std::getenv("QV_BENCH_BINARIES") ? std::getenv("QV_BENCH_BINARIES") : QV_BINARY_DIR;
    const std::string velmar = bin + "/programs/velmar/velmar";
    const std::string tessalin = bin + "/programs/tessalin/tessalin";
    const bool peer = only.find("peer") != std::string::npos && HaveProgram("enscript") && HaveProgram("ps2pdf");
    if (only.find("peer") != std::string::npos && !peer)
        std::fprintf(stderr, "enscript or ps2pdf is missing: the peer's rows are left out\n");

    const std::string root =
        (std::filesystem::temp_directory_path() / ("qv-bench-pdf-" + std::to_string(getpid()))).string();
    std::printf("| program | run | pages | wall s | CPU s | pages/s (wall) | peak RSS (MB) | file (MB) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    // Every run's measure by program and variant, then page count (for the long-trial table).
    std::map<std::pair<std::string, std::string>, std::map<int, Measure>> measured;
    auto row = [&](const std::string& program, const std::string& run, int pages, const Measure& m,
                   const std::string& file, const std::string& dir) {
        double mb = static_cast<double>(qv::FileSize(file)) / 1e6;
        std::string status = m.ok ? "" : " (failed)";
        if (m.indexIncomplete) status += " (index incomplete)";
        measured[{program, run}][pages] = m;
        if (check && m.ok) {
            Measure c = Run({{"qpdf", "--check", "--password=bench", file}}, dir, "");
            if (!c.ok) status = " (qpdf --check failed)";
        }
        std::printf("| %s | %s%s | %d | %.2f | %.2f | %.0f | %.0f | %.1f |\n", program.c_str(), run.c_str(),
                    status.c_str(), pages, m.seconds, m.cpuSeconds, pages / m.seconds,
                    static_cast<double>(m.peakKb) / 1024.0, mb);
        std::fflush(stdout);
    };

    for (int pages : pageCounts) {
        const std::string dir = root + "/" + std::to_string(pages);
        std::filesystem::create_directories(dir + "/home");
        std::string plain;
        qvbench::Require(qv::ReplaceFile(dir + "/job.txt", Transcript(pages, plain)), "ReplaceFile job.txt");
        qvbench::Require(qv::ReplaceFile(dir + "/job-plain.txt", plain), "ReplaceFile job-plain.txt");
        qv::InfoRecord info;
        qv::InitInfoRecord(info);
        info.setVersion("V8");
        qvbench::Require(qv::ReplaceFile(dir + "/BENCH.INF",
                                         std::string(reinterpret_cast<const char*>(info.bytes.data()),
                                                     info.bytes.size())),
                         "ReplaceFile BENCH.INF");
        qvbench::Require(qv::ReplaceFile(dir + "/common.wds", "the\r\n"), "ReplaceFile common.wds");
        MakeCertificate(dir + "/bench.p12");
        qvbench::Require(qv::WriteCertificateSetting(dir, "bench.p12"), "WriteCertificateSetting bench.p12");

        if (peer) {
            std::string out = dir + "/peer.pdf";
            Measure m = Run({{"enscript", "-B", "-q", "--lines-per-page=25", "-p", "-", "job-plain.txt"},
                             {"ps2pdf", "-", "peer.pdf"}},
                            dir, "");
            row("enscript \\| ps2pdf", "plain text", pages, m, out, dir);
        }
        for (const Variant& v : kVariants) {
            SetSecurity(dir, v);
            // A split run shows the largest part's size; the row names the parts.
            auto file = [&](const std::string& name, std::string& run) {
                if (!v.splitMegabytes) return qv::ResolveFileName(dir + "/" + name + ".pdf");
                std::string largest;
                const int parts = SplitParts(dir, name, largest);
                run += " (" + std::to_string(parts) + " parts, the largest)";
                return largest;
            };
            auto clearParts = [&](const std::string& name) {
                for (int k = 1; k < 100; ++k)
                    std::filesystem::remove(qv::ResolveFileName(dir + "/" + name + "-" + std::to_string(k) + ".pdf"));
            };
            if (only.find("velmar") != std::string::npos) {
                std::vector<std::string> args = {velmar, "job=job.txt", "/PDF", "--batch", "--pdf-name", "velmar"};
                args.push_back(v.index ? "--word-index-pdf" : "--no-word-index-pdf");
                args.push_back(v.sign ? "--sign" : "--no-sign");
                args.push_back(v.filing ? "--filing-copy" : "--no-filing-copy");
                args.push_back("--split-mb");
                args.push_back(std::to_string(v.splitMegabytes));
                std::filesystem::remove(qv::ResolveFileName(dir + "/velmar.pdf"));
                clearParts("velmar");
                Measure m = Run({args}, dir, "");
                // The extension's case is the program's.
                std::string run = v.name;
                const std::string written = file("velmar", run);
                row("velmar", run, pages, m, written, dir);
            }
            if (only.find("tessalin") != std::string::npos) {
                std::vector<std::string> args = {tessalin,   "--batch",          "--pdf", "--pdf-name",
                                                 "tessalin", "--pages-per-side", "4",     "--index"};
                args.push_back(v.index ? "with" : "without");
                args.push_back(v.sign ? "--sign" : "--no-sign");
                args.push_back(v.filing ? "--filing-copy" : "--no-filing-copy");
                args.push_back("--split-mb");
                args.push_back(std::to_string(v.splitMegabytes));
                args.push_back("job=job.txt");  // the rest of the command line is the file
                std::filesystem::remove(qv::ResolveFileName(dir + "/tessalin.pdf"));
                clearParts("tessalin");
                Measure m = Run({args}, dir, "");
                std::string run = v.name;
                const std::string written = file("tessalin", run);
                row("tessalin (4 a side)", run, pages, m, written, dir);
            }
        }
        if (!keep) std::filesystem::remove_all(dir);
    }
    bool longTrials = false;
    for (const auto& [key, byPages] : measured)
        for (const auto& [pages, m] : byPages)
            if (pages > 2000 && byPages.count(2000)) longTrials = true;
    if (longTrials) {
        std::printf("\n| program | run | pages | wall × 2,000 | CPU × 2,000 | peak RSS × 2,000 | within 5.5× |\n");
        std::printf("|---|---|---:|---:|---:|---:|---|\n");
        for (const auto& [key, byPages] : measured) {
            auto base = byPages.find(2000);
            if (base == byPages.end()) continue;
            for (const auto& [pages, m] : byPages) {
                if (pages <= 2000) continue;
                const Measure& b = base->second;
                double wall = m.seconds / b.seconds;
                double cpu = m.cpuSeconds / b.cpuSeconds;
                double peak = static_cast<double>(m.peakKb) / static_cast<double>(b.peakKb);
                bool within = m.ok && b.ok && !m.indexIncomplete && cpu <= 5.5 && peak <= 5.5;
                std::printf("| %s | %s | %d | %.2f | %.2f | %.2f | %s |\n", key.first.c_str(), key.second.c_str(),
                            pages, wall, cpu, peak, within ? "yes" : "no");
            }
        }
    }
    if (keep)
        std::fprintf(stderr, "the files are kept in %s\n", root.c_str());
    else
        std::filesystem::remove_all(root);
    return 0;
}
