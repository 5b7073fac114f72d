/*
 * Runs external PDF tools as child processes and turns what they print into values a test can
 * compare. Tool starts a program and hands back its output through a file in the caller's
 * temporary directory; QpdfJson parses that output as JSON, and Destinations reads it line by
 * line. Links joins two QpdfJson results, the page list and the object table.
 */
#include "tests/support/pdfreadback.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>
#include <sstream>

#include <gtest/gtest.h>

extern char** environ;

namespace pdfread {

// Gives -1 when the program cannot be started, leaving `out` as it was, or when a signal ended it.
// Each call truncates the same tool.out, so calls sharing a directory must not overlap.
int Tool(const qvtest::TempDir& dir, const std::vector<std::string>& args, std::string& out) {
    std::string outPath = dir / "tool.out";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    // argv points into `copy`, which must stay unchanged until the spawn.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    out = qvtest::ReadFile(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

qv::JsonValue QpdfJson(const qvtest::TempDir& dir, const std::string& pdf, const std::string& key,
                       const std::string& password) {
    std::string out;
    std::vector<std::string> args = {"qpdf", "--json=2", "--json-key=" + key};
    if (!password.empty()) args.push_back("--password=" + password);
    args.push_back(pdf);
    Tool(dir, args, out);
    qv::JsonValue v;
    // The tool's exit code is not looked at: what counts is that the output parses, and a miss
    // shows its first 200 bytes.
    EXPECT_TRUE(qv::ParseJson(out, v)) << out.substr(0, 200);
    return v;
}

std::map<std::string, int> Destinations(const qvtest::TempDir& dir, const std::string& pdf,
                                        const std::string& password) {
    std::string out;
    std::vector<std::string> args = {"pdfinfo", "-dests"};
    if (!password.empty()) args.insert(args.end(), {"-upw", password});
    args.push_back(pdf);
    EXPECT_EQ(Tool(dir, args, out), 0);
    std::map<std::string, int> dests;
    std::regex line(R"re(^\s*(\d+)\s+\[.*\]\s+"(.*)"\s*$)re");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // A line like 3 [ XYZ 0 792 null ] "intro" gives dests["intro"] = 3. Lines of another
        // shape are skipped, and a repeated name keeps its last page.
        if (std::regex_match(l, m, line)) dests[m[2]] = std::stoi(m[1]);
    }
    return dests;
}

std::vector<std::vector<Link>> Links(const qvtest::TempDir& dir, const std::string& pdf, const std::string& password) {
    qv::JsonValue pages = QpdfJson(dir, pdf, "pages", password);
    qv::JsonValue objects = QpdfJson(dir, pdf, "qpdf", password);
    const qv::JsonValue* table = objects.Find("qpdf");
    std::vector<std::vector<Link>> result;
    if (!table || table->items.size() < 2 || !pages.Find("pages")) return result;
    // The second item maps keys such as "obj:7 0 R" to objects, so a bare reference needs the
    // prefix.
    const qv::JsonValue& all = table->items[1];
    auto object = [&](const std::string& ref) -> const qv::JsonValue* {
        const qv::JsonValue* o = all.Find("obj:" + ref);
        return o ? o->Find("value") : nullptr;
    };
    for (const auto& page : pages.Find("pages")->items) {
        std::vector<Link> links;
        const qv::JsonValue* dict = object(page.StringOr("object", ""));
        const qv::JsonValue* annots = dict ? dict->Find("/Annots") : nullptr;
        for (size_t i = 0; annots && i < annots->items.size(); ++i) {
            const qv::JsonValue* a = object(annots->items[i].string);
            if (!a || a->StringOr("/Subtype", "") != "/Link") continue;
            Link link;
            link.dest = a->StringOr("/Dest", "");
            // An action replaces the /Dest read above; one without /URI leaves dest empty.
            if (const qv::JsonValue* action = a->Find("/A")) link.dest = action->StringOr("/URI", "");
            // qpdf marks text strings with u: in its JSON, so "u:intro" becomes "intro".
            if (link.dest.rfind("u:", 0) == 0) link.dest = link.dest.substr(2);
            const auto& r = a->Find("/Rect")->items;
            link.left = r[0].number;
            link.bottom = r[1].number;
            link.right = r[2].number;
            link.top = r[3].number;
            links.push_back(link);
        }
        // A page without links still adds an empty list, so the index stays the page's position.
        result.push_back(links);
    }
    return result;
}

}  // namespace pdfread
