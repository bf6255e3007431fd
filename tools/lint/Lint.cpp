// Running all checks over one assets folder, and the command line.
#include "lint/Lint.h"

#include "lint/Checks.h"
#include "lint/ContentLoad.h"
#include "lint/PuzzleFacts.h"

namespace lantern::lint {

// RunLint gathers every finding into one Report: first faults in the checker's own puzzle facts,
// then the loading of the tables and the file limits, then the checks that look records up.
// RunCommand wraps it with argument handling, printing and the exit code.
Report RunLint(const std::string& assetsDir) {
    Report report;
    for (const auto& [n, message] : PuzzleFactsFaults())
        report.Error(Kind::Facts, "puzzle", n, message);
    AssetFolder assets(assetsDir);
    ResManager content;
    LoadContent(assets, content, report);
    CheckLimits(assets, report);
    // Only Kind::Table stops the run; with a whole list absent, the checks below would report each
    // reference into it. Record faults let them go on.
    for (const Finding& f : report.findings())
        if (f.kind == Kind::Table) return report;

    // The context refers to the two locals above, and the opened puzzles are worked out from
    // content already loaded.
    LintContext context{assets, content, OpenedPuzzles(content)};
    CheckReferences(context, report);
    CheckAssets(context, report);
    CheckArrivals(context, report);
    CheckReach(context, report);
    CheckReachability(context, report);
    CheckPuzzles(context, report);
    CheckSwitchFlow(context, report);
    CheckContrast(context, report);
    CheckUsage(context, report);
    return report;
}

int RunCommand(const std::vector<std::string>& args, std::ostream& out) {
    static constexpr const char* kUsage =
        "usage: lantern-lint [ASSETS_DIR]\n"
        "Checks the content tables and assets of ASSETS_DIR (default: assets). Exit code 1 when "
        "there is an error.\n";
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-"))) {
        out << kUsage;
        return 2;
    }
    const std::string dir = args.empty() ? "assets" : args[0];
    if (!AssetFolder(dir).IsFolder()) {
        out << "lantern-lint: " << dir << " is not a folder\n";
        return 2;
    }
    Report report = RunLint(dir);
    report.Print(out);
    out << "lantern-lint: " << report.errors() << " errors, " << report.warnings()
        << " warnings in " << dir << '\n';
    // Warnings alone still give 0.
    return report.errors() > 0 ? 1 : 0;
}

}  // namespace lantern::lint
