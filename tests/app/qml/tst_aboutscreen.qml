import QtQuick
import QtTest
import Quorval

// The About page of the shell: header, the seven tiles in two cards, each opening its address
// through the opener, a target the system cannot open, both themes and a short window.
Item {
    id: root

    width: 1280
    height: 800

    Component {
        id: frameComponent

        AppFrame {
            anchors.fill: parent
            initialPage: Component {
                MainScreen {}
            }
        }
    }

    TestCase {
        name: "AboutScreen"
        when: windowShown

        function openAbout() {
            const frame = createTemporaryObject(frameComponent, root);
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            waitForRendering(shell);
            mouseClick(findChild(shell, "railDestination3"));
            const page = shell.currentPage;
            compare(page.objectName, "AboutScreen");
            waitForRendering(page);
            return { frame: frame, shell: shell, page: page, scroller: findChild(page, "aboutScroller") };
        }

        // Scrolls with the wheel until tile is wholly in view.
        function reveal(ui, tile) {
            for (let i = 0; i < 50; ++i) {
                const top = tile.mapToItem(ui.scroller, 0, 0).y;
                if (top >= 0 && top + tile.height <= ui.scroller.height)
                    return;
                mouseWheel(ui.scroller, ui.scroller.width / 2, ui.scroller.height / 2, 0, top < 0 ? 120 : -120);
                tryVerify(() => !ui.scroller.moving, 3000);
            }
            fail("tile " + tile.objectName + " cannot be scrolled into view");
        }

        function tile(ui, index) {
            return findChild(ui.page, "aboutTile" + index);
        }

        function init() {
            root.height = 800;
            testSupport.setBrowserOpens(true);
            testSupport.setDarkTheme(false, false);
        }

        function test_header() {
            const ui = openAbout();
            compare(findChild(ui.page, "titleBarTitle").text, "About Quorval");
            compare(findChild(ui.page, "productTitle").text, "Quorval CBT PYQs Platform");
            compare(findChild(ui.page, "productTitle").color, testSupport.themeColor("productTitle", false));
            compare(findChild(ui.page, "createdBy").text, "Created By " + AppLinks.websiteDomain);
            compare(findChild(ui.page, "founderCredit").text, AppLinks.founderCredit);
            verify(AppLinks.founderCredit.length > 0);
            compare(findChild(ui.page, "founderCredit").color, ColorCodes.creditBlue);
            testSupport.setDarkTheme(true, false);
            compare(findChild(ui.page, "productTitle").color, testSupport.themeColor("productTitle", true));
        }

        function test_tiles_in_their_cards() {
            const ui = openAbout();
            const titles = [];
            const subtitles = [];
            for (let i = 0; i < 7; ++i) {
                titles.push(findChild(tile(ui, i), "tileTitle").text);
                const subtitle = findChild(tile(ui, i), "tileSubtitle");
                subtitles.push(subtitle.visible ? subtitle.text : null);
            }
            compare(titles, ["Join Telegram Channel", "WhatsApp Channel", "Cutoff & Rank Analysis",
                             "Civil Engineering Tools", "Contact Support", "Terms & Condition", "Privacy Policy"]);
            compare(subtitles, [null, null, AppLinks.websiteDomain, AppLinks.toolsDomain, AppLinks.supportEmail,
                                null, null]);
            const links = findChild(ui.page, "linkCard");
            const legal = findChild(ui.page, "legalCard");
            for (let i = 0; i < 7; ++i) {
                const inLinks = tile(ui, i).mapToItem(links, 0, 0);
                verify(i < 5 ? (inLinks.y >= 0 && inLinks.y < links.height) : inLinks.y >= links.height,
                       "tile " + i + " in its card");
            }
            verify(legal.y > links.y + links.height);
        }

        function test_tile_opens_its_address_data() {
            const website = AppLinks.website.toString().replace(/\/+$/, "");
            return [
                { tag: "telegram", index: 0, target: AppLinks.telegramChannel.toString() },
                { tag: "whatsapp", index: 1, target: AppLinks.whatsAppChannel.toString() },
                { tag: "website", index: 2, target: AppLinks.website.toString() },
                { tag: "tools", index: 3, target: AppLinks.toolsWebsite.toString() },
                { tag: "support", index: 4, target: "mailto:" + AppLinks.supportEmail },
                { tag: "terms", index: 5, target: website + "/terms" },
                { tag: "privacy", index: 6, target: website + "/privacy" },
            ];
        }

        function test_tile_opens_its_address(data) {
            root.height = 560; // the lower tiles are reached by scrolling
            const ui = openAbout();
            const target = tile(ui, data.index);
            reveal(ui, target);
            const before = testSupport.openCount;
            mouseClick(target, target.width / 3, target.height / 2);
            compare(testSupport.openCount, before + 1);
            compare(testSupport.lastOpened(), data.target);
            compare(ui.shell.currentPage, ui.page);
        }

        function test_target_that_cannot_open_changes_nothing() {
            const ui = openAbout();
            testSupport.setBrowserOpens(false);
            const target = tile(ui, 4);
            reveal(ui, target);
            const contentY = ui.scroller.contentY;
            ignoreWarning(new RegExp("^Could not launch mailto:" + AppLinks.supportEmail + "$"));
            mouseClick(target);
            compare(testSupport.lastOpened(), "mailto:" + AppLinks.supportEmail);
            verify(!findChild(ui.frame, "messageBar").active);
            compare(ui.shell.currentPage, ui.page);
            compare(ui.scroller.contentY, contentY);
            compare(ui.frame.stack.depth, 1);
        }

        function test_short_window_scrolls_to_every_tile_in_both_themes_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
        }

        function test_short_window_scrolls_to_every_tile_in_both_themes(data) {
            testSupport.setDarkTheme(data.dark, false);
            root.height = 400;
            const ui = openAbout();
            verify(ui.scroller.contentHeight > ui.scroller.height);
            const last = tile(ui, 6);
            verify(last.mapToItem(ui.scroller, 0, 0).y > ui.scroller.height);
            for (let i = 6; i >= 0; --i) {
                reveal(ui, tile(ui, i));
                const before = testSupport.openCount;
                mouseClick(tile(ui, i));
                compare(testSupport.openCount, before + 1);
            }
        }
    }
}
