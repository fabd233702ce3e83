import QtQuick
import QtTest
import Quorval

// The main shell: rail, selection, fresh pages on every visit, and theme changes.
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
        name: "MainScreen"
        when: windowShown

        function makeShell() {
            const frame = createTemporaryObject(frameComponent, root);
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            waitForRendering(frame);
            const shell = frame.stack.currentItem;
            compare(shell.objectName, "MainScreen");
            return shell;
        }

        function destination(shell, index) {
            return findChild(shell, "railDestination" + index);
        }

        function init() {
            testSupport.setDarkTheme(false, false);
        }

        function test_fresh_shell_shows_home() {
            const shell = makeShell();
            compare(shell.screenState.selectedIndex, 0);
            compare(shell.currentPage.title, "Home");
            const labels = [];
            for (let i = 0; i < 5; ++i)
                labels.push(findChild(destination(shell, i), "railLabel").text);
            compare(labels, ["Home", "Doubts", "History", "About", "Profile"]);
            compare(findChild(destination(shell, 0), "railIndicator").color, testSupport.themeColor("railSelection", false));
            compare(findChild(destination(shell, 0), "railIcon").color, testSupport.themeColor("railSelectedContent", false));
            verify(findChild(destination(shell, 0), "railLabel").font.bold);
            compare(findChild(destination(shell, 1), "railIcon").color, ColorCodes.grey);
            verify(!findChild(destination(shell, 1), "railLabel").font.bold);
            compare(findChild(shell, "navigationRail").color, testSupport.themeColor("card", false));
            compare(findChild(shell, "railDivider").color, testSupport.themeColor("divider", false));
        }

        function test_a_visit_builds_the_page_anew() {
            const shell = makeShell();
            const first = shell.currentPage;
            first.title = "changed while visiting";
            mouseClick(destination(shell, 3));
            compare(shell.screenState.selectedIndex, 3);
            compare(shell.currentPage.objectName, "AboutScreen");
            mouseClick(destination(shell, 0));
            compare(shell.screenState.selectedIndex, 0);
            verify(shell.currentPage !== first);
            compare(shell.currentPage.title, "Home");
        }

        function test_selecting_the_selected_destination_keeps_the_page() {
            const shell = makeShell();
            const page = shell.currentPage;
            page.title = "kept";
            mouseClick(destination(shell, 0));
            compare(shell.currentPage, page);
            compare(shell.currentPage.title, "kept");
        }

        function test_theme_change_keeps_the_destination_and_its_page() {
            const shell = makeShell();
            mouseClick(destination(shell, 2));
            const page = shell.currentPage;
            page.title = "state of the page";
            testSupport.setDarkTheme(true, true);
            tryCompare(findChild(shell, "navigationRail"), "color", testSupport.themeColor("card", true), 2000);
            compare(shell.screenState.selectedIndex, 2);
            compare(shell.currentPage, page);
            compare(shell.currentPage.title, "state of the page");
            compare(findChild(destination(shell, 2), "railIndicator").color, testSupport.themeColor("railSelection", true));
            compare(findChild(destination(shell, 2), "railIcon").color, testSupport.themeColor("railSelectedContent", true));
            compare(findChild(shell, "railDivider").color, Qt.rgba(1, 1, 1, 0.1));
        }
    }
}
