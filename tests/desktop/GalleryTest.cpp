// The gallery (scripts/gallery): a picture of every screen state the layout sweep checks, drawn at
// 720 x 1280 as a player sees it, and one page that shows them side by side with what the sweep
// says of each. Disabled in the suite; the script runs it with a folder to write to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/Offscreen.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/DrawnContrast.h"
#include "tests/layout/LayoutRules.h"
#include "tests/layout/LayoutScreens.h"
#include "tests/support/TempFolder.h"

namespace desktoptest {
namespace {

// One pass appends to a separate string, so the ampersand of an entity just added is never escaped
// again. Other bytes are copied as they are, which keeps UTF-8 text whole.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

TEST(Gallery, DISABLED_DrawsEveryScreenStateAndOnePageOfThem) {
    const char* target = std::getenv("HOOKFALL_GALLERY_DIR");
    // Checked before the path is built, since a path cannot be made from a null pointer.
    ASSERT_NE(target, nullptr) << "set HOOKFALL_GALLERY_DIR to the folder for the pictures";
    const std::filesystem::path out(target);
    std::filesystem::create_directories(out);
    // SDL reads these variables when it starts its video and audio, so they are set before the
    // first screen is booted or drawn.
    UseDummyDrivers();

    std::string figures;
    for (const layouttest::Screen& screen : layouttest::Screens()) {
        const std::filesystem::path folder = testsupport::FreshTestFolder("hookfall-gallery-");
        {
            // The run lives in its own block so that it is destroyed before its folder is removed
            // below.
            layouttest::ScreenRun run(folder, 7);
            ASSERT_TRUE(run.Boot(screen.scene, screen.save)) << screen.name;
            ASSERT_TRUE(screen.open(run)) << screen.name << ": the screen was not reached";
            const std::string picture = screen.name + ".png";
            ASSERT_EQ(desktop::SaveScreenshot(run.Engine(), (out / picture).string()), 0) << screen.name;
            std::string notes;
            // The layout and notice checks and the contrast check share this one list. The
            // contrast samples point at objects of the running engine, so all checking happens
            // while the run is alive.
            const std::vector<layouttest::Seen> seen = layouttest::SeeScreen(run.Engine());
            std::vector<layouttest::Finding> findings = layouttest::CheckScreen(seen);
            for (layouttest::Finding& f : layouttest::CheckNotices(seen, layouttest::Notices()))
                findings.push_back(std::move(f));
            for (layouttest::Finding& f : layouttest::CheckContrast(seen, MeasureInk(run.Engine())))
                findings.push_back(std::move(f));
            // Findings become list items and do not fail the test; only a screen that cannot be
            // booted, reached or saved stops it.
            for (const layouttest::Finding& f : findings) notes += "<li>" + Escaped(f.rule + ": " + f.message) + "</li>";
            // The picture links are bare file names because the page is written to the same
            // folder. The thumbnail is a third of the full size: 720 / 3 = 240 and 1280 / 3 is
            // about 427.
            figures += "<figure><a href=\"" + picture + "\"><img src=\"" + picture + "\" alt=\"" +
                       screen.name + "\" width=\"240\" height=\"427\"></a><figcaption>" + screen.name +
                       "</figcaption>" +
                       (notes.empty() ? std::string("<p class=\"clean\">no findings</p>")
                                      : "<ul>" + notes + "</ul>") +
                       "</figure>\n";
        }
        std::filesystem::remove_all(folder);
    }
    // Opened only after every screen has succeeded, so a run stopped by a failed assertion leaves
    // any earlier page as it was.
    std::ofstream page(out / "index.html", std::ios::trunc);
    page << "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>Hookfall screens</title>\n"
            "<style>body{font-family:sans-serif;background:#1b1f2e;color:#eee;margin:16px}"
            "main{display:flex;flex-wrap:wrap;gap:16px}figure{margin:0;width:240px}"
            "img{border:1px solid #555;display:block}figcaption{margin:4px 0;font-weight:bold}"
            "ul{margin:0;padding-left:16px;font-size:11px;color:#f9b}"
            ".clean{margin:0;font-size:11px;color:#9e9}</style></head>\n"
            "<body><h1>Hookfall: every screen at 720 x 1280</h1>\n"
            "<p>Each picture opens at full size. Under it, what the layout sweep finds there.</p>\n<main>\n"
         << figures << "</main></body></html>\n";
    // Closing flushes the buffered text, so the check after it also catches a failed last write,
    // as well as a file that never opened.
    page.close();
    EXPECT_TRUE(page.good());
}

}  // namespace
}  // namespace desktoptest
