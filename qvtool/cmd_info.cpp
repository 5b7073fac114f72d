// qvtool info FILE: an information file as OpenInfoFile leaves it.
#include <string>
#include <vector>

#include "common/files.h"
#include "common/infofile.h"
#include "common/json.h"
#include "qvtool/tool.h"

namespace qvtool {

namespace {

// Turns one loaded information record into a single JSON object. CmdInfo strips a given extension,
// has OpenInfoFile fill the record, then reads the values through the record's accessors into one
// builder, which is printed only once complete. Letter makes a one-character string of a char, so
// such settings appear as text and not as numbers. FontsJson builds the font list separately, and
// its finished text is put into the object with Raw.
std::string Letter(char c) { return std::string(1, c); }

// Joins the objects by hand: the comma goes in front of each entry except index 0, so no trailing
// comma can arise. The loop runs from 0 to kFontCount - 1, the index range used with font().
std::string FontsJson(const qv::InfoRecord& r) {
    std::string out = "[";
    for (int k = 0; k < qv::InfoRecord::kFontCount; ++k) {
        qv::InfoFont f = r.font(k);
        if (k) out += ",";
        out += qv::JsonObject()
                   .Int("points", f.points)
                   .Int("height", f.height)
                   .Str("style", f.style)
                   .Str("face", f.face)
                   .Done();
    }
    return out + "]";
}

}  // namespace

int CmdInfo(Context& ctx, const std::vector<std::string>& words) {
    Args a;
    if (!a.Parse(words, *ctx.command) || a.positional.size() != 1) return UsageError(*ctx.command);
    std::string path = a.positional[0];
    // OpenInfoFile adds ".INF" itself; accept the file name with or without it.
    std::string base = path;
    std::string ext = qv::ExtensionOf(path);
    // The last four characters go only for these spellings: "JOB.INF" has 7, so 3 remain and base
    // is "JOB". A name such as "JOB.INFO" stays whole.
    if (ext.size() == 4 && (ext == ".INF" || ext == ".inf" || ext == ".Inf")) base = path.substr(0, path.size() - 4);
    qv::InfoRecord r;
    // The message names the path as typed, not the shortened base, so the user recognises it.
    if (!qv::OpenInfoFile("", base, r, ctx.ui)) return Refuse("cannot load information file " + path);
    qv::JsonObject o;
    // The keys are this command's output format, so renaming one changes it for anything that
    // reads it. Header and footer texts are numbered from 1 (three and five of them), unlike the
    // fonts, which count from 0. Arrays and nested objects are already JSON text and so go in with
    // Raw; Str is for plain strings.
    o.Int("textWidth", r.textWidth())
        .Int("linesPerPage", r.linesPerPage())
        .Int("startPageNumber", r.startPageNumber())
        .Int("questionNumberGap", r.questionNumberGap())
        .Int("numberColumnWidth", r.numberColumnWidth())
        .Int("pageNumberHeaderLine", r.pageNumberHeaderLine())
        .Int("pageNumberHeaderColumn", r.pageNumberHeaderColumn())
        .Int("pageNumberFooterLine", r.pageNumberFooterLine())
        .Int("pageNumberFooterColumn", r.pageNumberFooterColumn())
        .Int("questionColumn", r.questionColumn())
        .Int("questionGap", r.questionGap())
        .Int("answerColumn", r.answerColumn())
        .Int("answerGap", r.answerGap())
        .Int("footerLeftColumn", r.footerLeftColumn())
        .Int("headerTopLines", r.headerTopLines())
        .Int("headerBottomLines", r.headerBottomLines())
        .Int("footerTopLines", r.footerTopLines())
        .Str("designatorPeriod", Letter(r.designatorPeriod()))
        .Str("numberFromLine2", Letter(r.numberFromLine2()))
        .Str("questionNumberingAtStart", Letter(r.questionNumberingAtStart()))
        .Str("version", r.version())
        .Raw("headerText", qv::JsonStringArray({r.headerText(1), r.headerText(2), r.headerText(3)}))
        .Raw("footerText",
             qv::JsonStringArray({r.footerText(1), r.footerText(2), r.footerText(3), r.footerText(4), r.footerText(5)}))
        .Str("beforePageText", r.beforePageText())
        .Str("afterPageText", r.afterPageText())
        .Str("firstLineText", r.firstLineText())
        .Raw("sectionFlags", qv::JsonObject()
                                 .Str("title", r.sectionFlags(qv::InfoRecord::kTitleFlags))
                                 .Str("exhibit", r.sectionFlags(qv::InfoRecord::kExhibitFlags))
                                 .Str("body", r.sectionFlags(qv::InfoRecord::kBodyFlags))
                                 .Str("other", r.sectionFlags(qv::InfoRecord::kOtherFlags))
                                 .Done())
        .Raw("fonts", FontsJson(r));
    PrintLine(o.Done());
    return 0;
}

}  // namespace qvtool
