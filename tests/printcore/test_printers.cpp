// Printers through CUPS. A private print server (its own configuration, a socket in
// the test's directory, stopped by its process id even when a test fails) with two
// raw queues that send to small listeners on 127.0.0.1; and no server at all.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/ui.h"
#include "pdf/finishing.h"
#include "printcore/printers.h"
#include "tests/support/finishing_support.h"
#include "tests/support/provided.h"
#include "tests/support/testsupport.h"

namespace {

using namespace std::chrono_literals;

// Accepts one connection on 127.0.0.1 and keeps what arrives.
class Listener {
public:
    // Port 0 lets the system choose a free port, and getsockname reads back which one it was. If a
    // step fails, port_ stays 0, which SetUp checks before it starts a server. The thread is
    // started in either case; without a listening socket its accept fails and Serve returns at
    // once.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 1) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        // Started in the constructor's body, when the members declared after thread_ have been
        // initialized too; Serve uses the flag, the mutex and the data.
        thread_ = std::thread([this] { Serve(); });
    }
    // Shutting the socket down wakes a Serve that still waits in accept, as happens for a queue
    // that got no job. The join has to come before the members go away, since the thread uses
    // them, and destroying a thread that is still joinable would end the program.
    ~Listener() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }  // 0 when no port could be had
    // Waits until a connection was closed by the sender; its bytes.
    bool WaitForData(std::string& out, std::chrono::milliseconds limit) {
        // The steady clock keeps the limit right when the system time is changed during the wait.
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            {
                // The inner block releases the lock before the sleep, so Serve can store its
                // result meanwhile.
                std::lock_guard<std::mutex> lock(mutex_);
                if (done_) {
                    out = data_;
                    return true;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        // On a timeout out is left as the caller passed it.
        return false;
    }

private:
    // Collects the bytes in a local string and hands them over together with done_ under the lock,
    // so a waiter sees the whole transmission or nothing. A read of 0 means the sender has closed
    // the connection; a read error ends the loop in the same way, with what had arrived until
    // then. After one connection the thread is finished, so a Listener serves one job.
    void Serve() {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[65536];
        std::string got;
        while (!stop_) {
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        ::close(c);
        std::lock_guard<std::mutex> lock(mutex_);
        data_ = got;
        done_ = true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Atomic because the destructor sets it while Serve reads it without holding the mutex.
    std::atomic<bool> stop_{false};
    // Guards data_ and done_, which Serve writes and the test's thread reads.
    std::mutex mutex_;
    std::string data_;
    bool done_ = false;
};

// The environment and the client library's server name belong to the whole process, so a test that
// calls this has to undo both at its end, or the next test would talk to the wrong server.
void PointClientAt(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // forget what the client library had looked up
}

// Tries a real connection, because the socket's file can exist before or after a server listens on
// it. A path too long for sun_path is cut by snprintf, which still ends it with a zero.
bool CanConnect(const std::string& socketPath) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socketPath.c_str());
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// The private server's directory. The scheduler's helpers run as "lp" and open the
// spooled job themselves, so every folder above it must let others through; a
// temporary folder that does not (TMPDIR in a private folder) is not used for it.
class ServerDir {
public:
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a closing
    // zero, and the final name is read back from that buffer. It creates the folder for its owner
    // alone; the chmod to 0755 then lets the "lp" helpers in.
    ServerDir() {
        std::string base = ReachableByOthers(temp_.path()) ? temp_.path() : std::string("/tmp");
        std::string tmpl = base + "/qvcups-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed in " + base);
        path_ = buf.data();
        ::chmod(path_.c_str(), 0755);
    }
    ~ServerDir() {
        // The error code form of remove_all reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    ServerDir(const ServerDir&) = delete;
    ServerDir& operator=(const ServerDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    // Passing through a folder takes its execute permission, so that bit for others is checked
    // from the folder up to the root: for /a/b these are /a/b, /a and /. A folder that cannot be
    // examined counts as closed.
    static bool ReachableByOthers(const std::filesystem::path& folder) {
        for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
            struct stat st {};
            if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
            // The parent of "/" is "/" again, so without this the loop would not end.
            if (p == p.root_path()) break;
        }
        return true;
    }

    qvtest::TempDir temp_;  // also gives the test its own data folder
    std::string path_;
};

// Gives each test a scheduler of its own. The folder and both listeners are members and exist
// before SetUp runs, so the port numbers are known when the queues are written. SetUp writes the
// configuration, forks the scheduler, waits for its socket and then turns the client library to
// it. TearDown stops the scheduler before the listeners and the folder are destroyed.
class PrivateCups : public ::testing::Test {
protected:
    void SetUp() override {
        QV_REQUIRE_PROVIDED(::access("/usr/sbin/cupsd", X_OK) == 0, "cupsd");
        ASSERT_NE(first.port(), 0) << "no listening socket on 127.0.0.1";
        ASSERT_NE(second.port(), 0) << "no listening socket on 127.0.0.1";
        // The child's log file below is opened inside "log", and open does not create missing
        // folders.
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) std::filesystem::create_directories(at / sub);
        socket = at / "cups.sock";
        // The server listens on the socket in the test's folder and on no network port.
        // Authentication is off and the policy sets no limits, so the user running the tests may
        // submit jobs and read their attributes.
        Write("cupsd.conf", "Listen " + socket +
                                "\nLogLevel info\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // Spool, cache, state, temporary files and logs are all put below the test's folder, apart
        // from those of a print server installed on the machine.
        std::string files = "ServerRoot " + at.path() + "\nRequestRoot " + (at / "spool") + "\nCacheDir " +
                            (at / "cache") + "\nStateDir " + (at / "state") + "\nTempDir " + (at / "tmp") +
                            "\nErrorLog " + (at / "log/error_log") + "\nAccessLog " + (at / "log/access_log") +
                            "\nPageLog " + (at / "log/page_log") + "\nFileDevice No\n";
        // Only a server started as root can run its helpers under another account; for other users
        // the two lines are left out.
        if (::geteuid() == 0) files += "User lp\nGroup lp\n";
        Write("cups-files.conf", files);
        // The two queues differ on purpose: Raw1 is the default and has a location, Second has
        // none, so the list test can see that the device address is shown in its place. Neither
        // names a driver, so the data goes to the listener as it was submitted.
        Write("printers.conf",
              "<DefaultPrinter Raw1>\nInfo Raw test queue\nLocation Court room 3\n"
              "DeviceURI socket://127.0.0.1:" +
                  std::to_string(first.port()) +
                  "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n"
                  "<Printer Second>\nInfo Second queue\nDeviceURI socket://127.0.0.1:" +
                  std::to_string(second.port()) + "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n");
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test
            // Becomes the child's standard output and error, so that a server which does not start
            // leaves its words for the assertion below.
            int log = ::open((at / "log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, 1);
            ::dup2(log, 2);
            // With "-f" the scheduler stays in the foreground and does not fork itself away, so
            // the pid kept here is the one TearDown has to stop.
            std::string conf = at / "cupsd.conf", filesConf = at / "cups-files.conf";
            ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", filesConf.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The socket appears some time after the fork, so it is tried every 20 ms for up to 10
        // seconds.
        auto end = std::chrono::steady_clock::now() + 10s;
        while (!CanConnect(socket) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(CanConnect(socket)) << qvtest::ReadFile(at / "log/cupsd.out")
                                        << qvtest::ReadFile(at / "log/error_log");
        // Comes last, when the server is known to answer; the client calls in the tests depend on
        // it.
        PointClientAt(socket);
    }

    // GoogleTest runs this even after a failed assertion in SetUp, so it must cope with a server
    // that was never started.
    void TearDown() override {
        // pid is still -1 when SetUp stopped before the fork or the fork failed, and kill with -1
        // would signal every process the user may signal.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            auto end = std::chrono::steady_clock::now() + 5s;
            // waitpid returns 0 while the server still runs. After 5 seconds it is killed outright
            // and waited for, so that no dead child is left behind.
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(10ms);
            }
        }
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    void Write(const std::string& name, const std::string& text) { qvtest::WriteFile(at / name, text); }

    // Attributes of the queue's most recent job, by name.
    std::map<std::string, std::string> LastJob(const std::string& queue) {
        // Asks the server itself over IPP and does not rely on the code under test. The map stays
        // empty when no connection is made or the queue has had no job.
        std::map<std::string, std::string> out;
        // A blocking connection, given up after 5000 ms.
        http_t* http =
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http) return out;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        std::string uri = "ipp://localhost/printers/" + queue;
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        // Without this the server lists just the jobs that are not completed, and a finished job
        // would be missing.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        // By default a job comes back with little more than its number and address, while the
        // tests compare media, sides and more.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
        // cupsDoRequest frees the request, so the response is the one message deleted below.
        ipp_t* response = cupsDoRequest(http, request, "/");
        int lastId = -1;
        std::map<std::string, std::string> current;
        int currentId = -1;
        // Closes the job read so far and keeps it if its number is the highest yet: with jobs 3, 5
        // and 4 the result is job 5, whatever order the server sends. A group without a job-id
        // still has -1, which is not above lastId, and is dropped.
        auto flush = [&] {
            if (currentId > lastId) {
                lastId = currentId;
                out = current;
            }
            current.clear();
            currentId = -1;
        };
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            // The response is one flat list in which an attribute without a name separates two
            // jobs.
            if (!ippGetName(a)) {
                flush();
                continue;
            }
            if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
            std::string name = ippGetName(a);
            char value[1024];
            // Gives numbers that stand for states as their keywords, so the tests can compare with
            // "completed" or "landscape".
            ippAttributeString(a, value, sizeof value);
            current[name] = value;
            if (name == "job-id") currentId = ippGetInteger(a, 0);
        }
        // No separator follows the last job, so it has to be closed here.
        flush();
        ippDelete(response);
        httpClose(http);
        return out;
    }

    // The queue's most recent job once `name` has `value` and it carries every one of
    // `wanted`: the scheduler changes a job's state after the data has gone out, and a
    // busy scheduler can answer for a finished job whose record it has not loaded
    // again with its state only, so both are waited for (up to `limit`); the
    // attributes last read when the deadline passes.
    std::map<std::string, std::string> WaitForLastJob(const std::string& queue, const std::string& name,
                                                      const std::string& value, std::chrono::milliseconds limit,
                                                      const std::vector<std::string>& wanted = {}) {
        auto end = std::chrono::steady_clock::now() + limit;
        auto ready = [&](std::map<std::string, std::string>& job) {
            // The lookup adds an empty entry when the attribute is missing, which is why the map
            // is taken by a reference that is not const.
            if (job[name] != value) return false;
            for (const std::string& w : wanted)
                if (job.find(w) == job.end()) return false;
            return true;
        };
        // Read once before the deadline is looked at, so even a limit of zero gives the present
        // attributes.
        std::map<std::string, std::string> job = LastJob(queue);
        while (!ready(job) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(50ms);
            job = LastJob(queue);
        }
        return job;
    }

    // Declared first, so the folder is destroyed after the listeners.
    ServerDir at;
    Listener first, second;
    std::string socket;
    pid_t pid = -1;
};

// The PDF printer is not a queue of the server; it is expected after the queues, and qvtool has to
// print the same list in the same order.
TEST_F(PrivateCups, ListsTheQueuesThePdfPrinterAndTheDefault) {
    std::vector<std::string> names = qv::EnumeratePrinters();
    EXPECT_EQ(names, (std::vector<std::string>{"Raw1", "Second", "Quorvanta PDF Printer"}));
    std::string def;
    ASSERT_TRUE(qv::GetDefaultPrinterName(def));
    EXPECT_EQ(def, "Raw1");

    qv::ScriptedUserInterface ui;
    qv::PrinterChoice choice = qv::ListPrinters(ui);
    ASSERT_EQ(choice.selected, 0);
    ASSERT_TRUE(choice.info.has_value());
    EXPECT_EQ(choice.info->name, "Raw1");
    EXPECT_EQ(choice.info->where(), "Court room 3");
    EXPECT_TRUE(choice.info->isDefault);

    std::optional<qv::PrinterInfo> secondInfo = qv::GetPrinterInfo("Second", ui);
    ASSERT_TRUE(secondInfo.has_value());
    // Second has no location, so where() falls back on the device address with the listener's
    // port.
    EXPECT_EQ(secondInfo->where(), "socket://127.0.0.1:" + std::to_string(second.port()));
    EXPECT_EQ(secondInfo->description, "Second queue");
    // Checked before the failing lookup, so that the single message counted after it must come
    // from that lookup.
    EXPECT_TRUE(ui.shown.empty());

    EXPECT_FALSE(qv::GetPrinterInfo("NoSuchQueue", ui).has_value());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Open Printer");

    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"printers"}, out, err), 0) << err;
    EXPECT_EQ(qvtest::Lines(out),
              (std::vector<std::string>{R"({"name":"Raw1","where":"Court room 3","default":true})",
                                        R"({"name":"Second","where":"socket://127.0.0.1:)" +
                                            std::to_string(this->second.port()) + R"(","default":false})",
                                        R"({"name":"Quorvanta PDF Printer","where":"PDF file","default":false})"}));
}

// Follows one job from the settings to the bytes at the listener and the attributes the scheduler
// recorded.
TEST_F(PrivateCups, PrintsOneJobWithThePageSettings) {
    qv::ScriptedUserInterface ui;
    std::optional<qv::PageSettings> defaults = qv::GetPageSettings("Raw1", ui);
    ASSERT_TRUE(defaults.has_value()) << (ui.shown.empty() ? "" : ui.shown[0].text);
    // 0x80 asks for landscape, 0x40 for legal paper and 0x20 for both sides, which show as
    // orientation 2, paper size 5 and duplex 2.
    qv::PageSettings settings = qv::ApplyPageSettings(*defaults, 0x80 | 0x40 | 0x20);
    EXPECT_EQ(settings.orientation, 2);
    EXPECT_EQ(settings.paperSize, 5);
    EXPECT_EQ(settings.duplex, 2);

    std::unique_ptr<qv::PrintDevice> device = qv::CreateDeviceForPrinter("Raw1", settings, ui);
    ASSERT_NE(device, nullptr) << (ui.shown.empty() ? "" : ui.shown[0].text);
    qv::PageMeasures m = device->PageSize();
    EXPECT_GT(m.physicalWidth, m.physicalHeight) << "landscape";
    ASSERT_TRUE(device->StartDocument("/jobs/SMITH.TRN", ""));
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(device->StartPage());
        device->DrawText(100, 100, "Q.   Where were you?");
        ASSERT_TRUE(device->EndPage());
    }
    ASSERT_TRUE(device->EndDocument()) << (ui.shown.empty() ? "" : ui.shown[0].text);

    std::string received;
    // The scheduler sends the data on its own after EndDocument has returned, so the test must
    // wait. The server's error log is added to the message if nothing comes.
    ASSERT_TRUE(first.WaitForData(received, 60s)) << qvtest::ReadFile(at / "log/error_log");
    ASSERT_EQ(received.compare(0, 5, "%PDF-"), 0);
    // One document of two landscape legal pages (14 x 8.5 inches).
    qvtest::WriteFile(at / "received.pdf", received);
    QPDF q;
    q.processFile((at / "received.pdf").c_str());
    std::vector<QPDFObjectHandle> pages = q.getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    QPDFObjectHandle::Rectangle box = pages[0].getKey("/MediaBox").getArrayAsRectangle();
    // PDF sizes are in points, 72 to the inch: 14 x 72 = 1008 wide and 8.5 x 72 = 612 high.
    EXPECT_NEAR(box.urx - box.llx, 1008, 1);
    EXPECT_NEAR(box.ury - box.lly, 612, 1);

    std::map<std::string, std::string> job =
        WaitForLastJob("Raw1", "job-state", "completed", 60s,
                       {"job-name", "media", "sides", "orientation-requested", "document-format-supplied"});
    // Puts the attributes and the server's log into the trace, so that a failed comparison below
    // shows what the job really had.
    std::string seen;
    for (const auto& [name, value] : job) seen += name + "=" + value + "\n";
    SCOPED_TRACE(seen + qvtest::ReadFile(at / "log/error_log"));
    EXPECT_EQ(job["job-name"], "/jobs/SMITH.TRN");
    EXPECT_EQ(job["media"], "na_legal_8.5x14in");
    EXPECT_EQ(job["sides"], "two-sided-long-edge");
    EXPECT_EQ(job["orientation-requested"], "landscape");
    EXPECT_EQ(job["document-format-supplied"], "application/pdf");
    EXPECT_EQ(job["job-state"], "completed");
}

// Cancels in the middle of a page. EndDocument must then report failure, and the queue must not
// have received a job.
TEST_F(PrivateCups, CancelledJobIsNotSubmitted) {
    qv::ScriptedUserInterface ui;
    qv::PageSettings settings = *qv::GetPageSettings("Second", ui);
    std::unique_ptr<qv::PrintDevice> device = qv::CreateDeviceForPrinter("Second", settings, ui);
    ASSERT_NE(device, nullptr);
    bool cancel = false;
    // Returning false asks for the job to be stopped. cancel is captured by reference, so setting
    // it later changes the answer.
    device->SetAbortProcedure([&] { return !cancel; });
    ASSERT_TRUE(device->StartDocument("/jobs/JONES.TRN", ""));
    ASSERT_TRUE(device->StartPage());
    device->DrawText(100, 100, "text");
    cancel = true;
    // The result is not looked at; the test holds EndDocument to reporting the cancellation.
    device->EndPage();
    EXPECT_FALSE(device->EndDocument());
    EXPECT_TRUE(LastJob("Second").empty());
}

// The socket named here does not exist, so the client library cannot reach a print server that
// happens to run on the machine.
TEST(NoPrintServer, OnlyThePdfPrinterIsListed) {
    qvtest::TempDir dir;
    PointClientAt(dir / "no-server.sock");
    EXPECT_EQ(qv::EnumeratePrinters(), std::vector<std::string>{"Quorvanta PDF Printer"});
    std::string def;
    EXPECT_FALSE(qv::GetDefaultPrinterName(def));
    qv::ScriptedUserInterface ui;
    qv::PrinterChoice choice = qv::ListPrinters(ui);
    EXPECT_EQ(choice.names, std::vector<std::string>{"Quorvanta PDF Printer"});
    // With no default printer the first entry is selected.
    EXPECT_EQ(choice.selected, 0);
    ASSERT_TRUE(choice.info.has_value());
    EXPECT_TRUE(choice.info->isPdf);
    // Listing without a server is no error and shows nothing; asking for a certain queue, as
    // below, does show a message.
    EXPECT_TRUE(ui.shown.empty());

    EXPECT_FALSE(qv::GetPrinterInfo("Raw1", ui).has_value());
    EXPECT_EQ(ui.shown.back().caption, "Open Printer");
    EXPECT_EQ(qv::CreateDeviceForPrinter("Raw1", qv::PageSettings{}, ui), nullptr);
    EXPECT_EQ(ui.shown.back().caption, "Quorvanta - Unexpected Error");
    EXPECT_EQ(ui.shown.back().text, "Error returned from CreateDC");

    std::string out, err;
    ASSERT_EQ(qvtest::RunProgram("qvtool/qvtool", {"printers"}, out, err), 0) << err;
    EXPECT_EQ(out, "{\"name\":\"Quorvanta PDF Printer\",\"where\":\"PDF file\",\"default\":false}\n");
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// The selection is an index into the returned names. "Court" is found at 1; "Hidden" is not in the
// list of three, so it is added at the end and selected as 3. Without a default the first entry is
// taken, and an empty list gives -1.
TEST(PrinterSelection, DefaultIsSelectedAndAddedWhenMissing) {
    std::vector<std::string> names = {"Lobby", "Court", "Quorvanta PDF Printer"};
    qv::PrinterChoice c = qv::SelectDefaultPrinter(names, std::string("Court"));
    EXPECT_EQ(c.names, names);
    EXPECT_EQ(c.selected, 1);
    c = qv::SelectDefaultPrinter(names, std::string("Hidden"));
    EXPECT_EQ(c.names.size(), 4u);
    EXPECT_EQ(c.names.back(), "Hidden");
    EXPECT_EQ(c.selected, 3);
    c = qv::SelectDefaultPrinter(names, std::nullopt);
    EXPECT_EQ(c.selected, 0);
    c = qv::SelectDefaultPrinter({}, std::nullopt);
    EXPECT_EQ(c.selected, -1);
}

// The options are compared as a list, so their order counts as well: media, orientation, sides, as
// the 0xE0 case shows.
TEST(PrinterSelection, RequestBitsBecomeJobOptions) {
    qvtest::TempDir dir;
    PointClientAt(dir / "no-server.sock");
    qv::PageSettings base;
    base.printer = "Anything";
    struct Case {
        unsigned requests;
        std::vector<std::pair<std::string, std::string>> options;
    } cases[] = {
        {0, {}},
        {0x80, {{"orientation-requested", "4"}}},
        {0x40, {{"media", "na_legal_8.5x14in"}}},
        {0x20, {{"sides", "two-sided-long-edge"}}},
        {0xE0, {{"media", "na_legal_8.5x14in"}, {"orientation-requested", "4"}, {"sides", "two-sided-long-edge"}}},
    };
    for (const auto& c : cases) {
        qv::PageSettings s = qv::ApplyPageSettings(base, c.requests);
        EXPECT_EQ(s.JobOptions(), c.options) << c.requests;
    }
    qv::PageSettings all = qv::ApplyPageSettings(base, 0xE0);
    EXPECT_TRUE(all.hasOrientation && all.hasPaperSize && all.hasDuplex);
    // The request for both sides, 0x20, is not among those for a PDF, so 0xE0 comes back as 0xC0.
    EXPECT_EQ(all.PdfRequests(), 0xC0u);
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// 0xC0 asks for landscape and legal paper. At 1200 dots to the inch, 14 inches are 16800 wide and
// 8.5 inches are 9600 + 600 = 10200 high; the page has no margins.
TEST(PrinterSelection, PdfPrinterDeviceFollowsTheConverter) {
    qv::PdfConverter converter;
    ASSERT_TRUE(qv::ConfigurePdfConverter(converter, std::string(), 0, false, 0xC0));
    qv::PageSettings s = qv::PdfConverterPageSettings(converter);
    qv::ScriptedUserInterface ui;
    std::unique_ptr<qv::PrintDevice> device = qv::CreateDeviceForPrinter("Quorvanta PDF Printer", s, ui);
    ASSERT_NE(device, nullptr);
    qv::PageMeasures m = device->PageSize();
    EXPECT_EQ(m.dpiX, 1200);
    EXPECT_EQ(m.physicalWidth, 14 * 1200);
    EXPECT_EQ(m.physicalHeight, 8 * 1200 + 600);
    EXPECT_EQ(m.marginLeft, 0);
    EXPECT_EQ(m.marginTop, 0);
}

// When no printer can be asked, the measures fall back on 600 dots to the inch and letter paper:
// 8.5 x 600 = 5100 by 11 x 600 = 6600. The margin of 150 is taken off both sides, which leaves
// 5100 - 300 = 4800.
TEST(PrinterSelection, PageMeasuresWithoutPrinterInformation) {
    qvtest::TempDir dir;
    PointClientAt(dir / "no-server.sock");
    qv::PageSettings s;
    qv::PageMeasures m = qv::PrinterPageMeasures("Somewhere", s);
    EXPECT_EQ(m.dpiX, 600);
    EXPECT_EQ(m.physicalWidth, 5100);
    EXPECT_EQ(m.physicalHeight, 6600);
    EXPECT_EQ(m.marginLeft, 150);
    EXPECT_EQ(m.printableWidth, 4800);
    // Landscape legal turns the sheet: 14 x 600 = 8400 wide and 5100 high, and 4800 is now the
    // printable height.
    s.orientation = 2;
    s.paperSize = 5;
    m = qv::PrinterPageMeasures("Somewhere", s);
    EXPECT_EQ(m.physicalWidth, 8400);
    EXPECT_EQ(m.physicalHeight, 5100);
    EXPECT_EQ(m.printableHeight, 4800);
    ::unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

}  // namespace
