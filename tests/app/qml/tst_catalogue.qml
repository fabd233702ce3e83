import QtQuick
import QtTest
import Quorval

// The Home page, the notice board and the paper catalogue as the application shows them: the
// shell on the window's page stack, pages pushed over it, driven by clicks. Without a backend
// the settings fail (only logged); the demo backend has a signed-in user, the demo settings and
// the demo papers; a stand-in service fails the listing of "paid".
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

    SignalSpy {
        id: examOpened

        target: ExamScreens
        signalName: "openRequested"
    }

    TestCase {
        id: test

        name: "Catalogue"
        when: windowShown

        function makeFrame() {
            const frame = createTemporaryObject(frameComponent, root);
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            compare(shell.objectName, "MainScreen");
            tryVerify(() => shell.currentPage !== null && shell.currentPage.objectName === "DashboardScreen");
            waitForRendering(shell);
            return frame;
        }

        function dashboard(frame) {
            return frame.stack.currentItem.currentPage;
        }

        // Clicks an item of the page on top once the stack has settled, and waits for the next page.
        function clickAndWaitFor(frame, item, objectName) {
            mouseClick(item);
            tryVerify(() => frame.stack.currentItem.objectName === objectName && !frame.stack.busy);
            waitForRendering(frame.stack.currentItem);
            return frame.stack.currentItem;
        }

        function openCatalogue(frame) {
            return clickAndWaitFor(frame, findChild(dashboard(frame), "courseCard"), "CourseDetailScreen");
        }

        function cards(catalogue) {
            const list = findChild(catalogue, "paperList");
            const found = [];
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain);
                let card = null;
                tryVerify(() => (card = findChild(list, "paperCard" + i)) !== null);
                const serialBox = findChild(card, "serialBox");
                found.push([serialBox.visible ? findChild(card, "serial").text : "", findChild(card, "paperTitle").text,
                            findChild(card, "paperSubtitle").text]);
            }
            return found;
        }

        function bubbleTexts(board) {
            const list = findChild(board, "noticeBubbles");
            const texts = [];
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain);
                let bubble = null;
                tryVerify(() => (bubble = findChild(list, "bubble" + i)) !== null);
                texts.push(findChild(bubble, "updateText").text);
            }
            return texts;
        }

        function init() {
            testSupport.setDarkTheme(false, false);
            examOpened.clear();
        }

        function cleanup() {
            catalogueSupport.restoreBackend();
        }

        function test_home_without_names_or_settings() {
            const frame = makeFrame();
            const home = dashboard(frame);
            compare(findChild(home, "dashboardTitle").text, "Quorval PC");
            compare(findChild(home, "welcomeLine").text, "Welcome, Scholar! 👋");
            // The settings cannot be read: an empty quote box, and the default notice.
            wait(200);
            verify(findChild(home, "quoteBox").visible);
            compare(findChild(home, "quoteText").text, "");
            const board = clickAndWaitFor(frame, findChild(home, "noticeCard"), "TelegramNoticeBoard");
            compare(findChild(board, "countLine").text, "1 updates");
            compare(bubbleTexts(board), ["Welcome to Quorval!"]);
            // The back control returns to the shell.
            mouseClick(findChild(board, "backButton"));
            tryVerify(() => frame.stack.currentItem.objectName === "MainScreen" && !frame.stack.busy);
        }

        function test_home_with_the_demo_settings() {
            verify(catalogueSupport.useDemoBackend());
            const frame = makeFrame();
            const home = dashboard(frame);
            compare(findChild(home, "welcomeLine").text, "Welcome, Asha Patel! 👋");
            tryCompare(findChild(home, "quoteText"), "text",
                       "Every paper you practise today is one question less to fear tomorrow.", 10000);
            const board = clickAndWaitFor(frame, findChild(home, "noticeCard"), "TelegramNoticeBoard");
            compare(findChild(board, "countLine").text, "4 updates");
            compare(bubbleTexts(board), [
                "📢 New free paper: Office Assistant mock (12-05-2024) is now in the catalogue.",
                "Revision tip: attempt one full paper every Sunday under the 3-hour timer.",
                "પરીક્ષા પહેલાં બંધારણના મહત્વના અનુચ્છેદો ફરી એક વાર વાંચી લો.",
                "The senior clerk full mock has been added to the paid section."
            ]);
        }

        function test_notice_board_opened_before_the_settings_keeps_the_default() {
            verify(catalogueSupport.useFailingPaidBackend());
            const frame = makeFrame();
            const home = dashboard(frame);
            const board = clickAndWaitFor(frame, findChild(home, "noticeCard"), "TelegramNoticeBoard");
            compare(bubbleTexts(board), ["Welcome to Quorval!"]);
            tryVerify(() => catalogueSupport.settingsWaiting(), 10000);
            verify(catalogueSupport.answerSettings());
            // The Home page under the board takes the late answer; the open board does not.
            tryCompare(findChild(home, "quoteText"), "text", "Late quote", 10000);
            compare(home.screenState.noticeBoardText, "Late notice");
            compare(findChild(board, "countLine").text, "1 updates");
            compare(bubbleTexts(board), ["Welcome to Quorval!"]);
            keyClick(Qt.Key_Escape);
            tryVerify(() => frame.stack.currentItem.objectName === "MainScreen" && !frame.stack.busy);
            const again = clickAndWaitFor(frame, findChild(home, "noticeCard"), "TelegramNoticeBoard");
            compare(bubbleTexts(again), ["Late notice"]);
        }

        function test_theme_button_twice_returns_to_the_first_theme() {
            catalogueSupport.forgetStoredTheme();
            const frame = makeFrame();
            const home = dashboard(frame);
            const button = findChild(home, "themeButton");
            compare(findChild(home, "themeIcon").name, "dark_mode");

            mouseClick(button);
            verify(ThemeNotifier.isDark);
            verify(catalogueSupport.hasStoredTheme());
            verify(catalogueSupport.storedDarkTheme());
            compare(findChild(home, "themeIcon").name, "light_mode");
            tryCompare(findChild(home, "themeIcon"), "color", testSupport.themeColor("themeToggleIcon", true), 2000);
            tryCompare(home.background, "color", testSupport.themeColor("pageBackground", true), 2000);

            mouseClick(button);
            verify(!ThemeNotifier.isDark);
            verify(!catalogueSupport.storedDarkTheme());
            compare(findChild(home, "themeIcon").name, "dark_mode");
            tryCompare(home.background, "color", testSupport.themeColor("pageBackground", false), 2000);
        }

        function test_notice_board_lines_data() {
            return [
                {
                    "tag": "blank middle line, spaced last line",
                    "notice": "First update\n\n   Exam on Sunday  ",
                    "count": "2 updates",
                    "bubbles": ["First update", "Exam on Sunday"]
                },
                {
                    "tag": "default notice",
                    "notice": "Welcome to Quorval!",
                    "count": "1 updates",
                    "bubbles": ["Welcome to Quorval!"]
                },
                {
                    "tag": "empty notice",
                    "notice": "",
                    "count": "0 updates",
                    "bubbles": []
                },
                {
                    "tag": "blank notice",
                    "notice": "  \n\t\n ",
                    "count": "0 updates",
                    "bubbles": []
                }
            ];
        }

        function test_notice_board_lines(data) {
            const frame = makeFrame();
            const board = frame.stack.push(testSupport.pageUrl("TelegramNoticeBoard"), {
                "noticeText": data.notice
            });
            tryVerify(() => !frame.stack.busy);
            waitForRendering(board);
            compare(findChild(board, "countLine").text, data.count);
            compare(bubbleTexts(board), data.bubbles);
        }

        function test_notice_board_colours() {
            const frame = makeFrame();
            const board = frame.stack.push(testSupport.pageUrl("TelegramNoticeBoard"), {
                "noticeText": "one"
            });
            tryVerify(() => !frame.stack.busy);
            compare(findChild(board, "noticeTitleBar").background.color, ColorCodes.navy);
            compare(board.background.color, testSupport.themeColor("noticeBoardBackground", false));
            compare(findChild(board, "bubble0").children[0].color, testSupport.themeColor("noticeBubble", false));
            testSupport.setDarkTheme(true, false);
            compare(findChild(board, "noticeTitleBar").background.color, ColorCodes.navy);
            compare(board.background.color, testSupport.themeColor("noticeBoardBackground", true));
            compare(findChild(board, "bubble0").children[0].color, testSupport.themeColor("noticeBubble", true));
        }

        function test_catalogue_lists_the_demo_papers_in_order() {
            verify(catalogueSupport.useDemoBackend());
            const frame = makeFrame();
            const catalogue = openCatalogue(frame);
            compare(findChild(catalogue, "catalogueTitle").text, "GSSSB Part - A Papers");
            tryVerify(() => !catalogue.screenState.isLoading, 10000);
            verify(!findChild(catalogue, "catalogueProgress").visible);
            // Free papers by name (the folder placeholder left out), then the paid one.
            compare(catalogue.screenState.freeFiles, ["07_revenue_practice_set.json",
                                                      "1_12-05-2024_office_assistant_mock.json",
                                                      "clerk_03-09-2023_shift_2.json"]);
            compare(catalogue.screenState.paidFiles, ["2_21-01-2024_senior_clerk_full_mock.json"]);
            compare(cards(catalogue), [
                ["", "REVENUE PRACTICE SET", "Part A: 90 Marks"],
                ["01", "OFFICE ASSISTANT MOCK", "Exam Date: 12-05-2024"],
                ["", "SHIFT 2", "Exam Date: 03-09-2023"],
                ["02", "SENIOR CLERK FULL MOCK", "Exam Date: 21-01-2024"]
            ]);
            // Escape leaves as the back control does.
            keyClick(Qt.Key_Escape);
            tryVerify(() => frame.stack.currentItem.objectName === "MainScreen" && !frame.stack.busy);
        }

        function test_start_opens_the_exam_data() {
            return [
                {
                    "tag": "free paper",
                    "card": 1,
                    "examName": "OFFICE ASSISTANT MOCK",
                    "filePath": "free/1_12-05-2024_office_assistant_mock.json"
                },
                {
                    "tag": "paid paper",
                    "card": 3,
                    "examName": "SENIOR CLERK FULL MOCK",
                    "filePath": "paid/2_21-01-2024_senior_clerk_full_mock.json"
                }
            ];
        }

        function test_start_opens_the_exam(data) {
            verify(catalogueSupport.useDemoBackend());
            const frame = makeFrame();
            const catalogue = openCatalogue(frame);
            tryVerify(() => !catalogue.screenState.isLoading, 10000);
            const list = findChild(catalogue, "paperList");
            list.positionViewAtIndex(data.card, ListView.Contain);
            waitForRendering(list);
            const card = findChild(list, "paperCard" + data.card);
            // The card itself does not react; only its button does.
            mouseClick(findChild(card, "paperTitle"));
            compare(examOpened.count, 0);
            const exam = clickAndWaitFor(frame, findChild(card, "startButton"), "CbtSimulatorScreen");
            compare(examOpened.count, 1);
            const launch = examOpened.signalArguments[0][0];
            compare(launch.examName, data.examName);
            compare(launch.filePath, data.filePath);
            compare(launch.isReviewMode, false);
            compare(exam.examName, data.examName);
            compare(exam.filePath, data.filePath);
            // Above the catalogue, which stays as it was.
            compare(frame.stack.depth, 3);
            compare(frame.stack.get(1), catalogue);
            compare(list.count, 4);
        }

        function test_a_failing_paid_listing_empties_the_list() {
            verify(catalogueSupport.useFailingPaidBackend());
            const frame = makeFrame();
            const catalogue = openCatalogue(frame);
            tryVerify(() => !catalogue.screenState.isLoading, 10000);
            compare(catalogueSupport.failingRequests().filter(r => r.indexOf("/object/list/papers") >= 0).length, 2);
            compare(catalogue.screenState.freeFiles, []);
            compare(catalogue.screenState.paidFiles, []);
            compare(findChild(catalogue, "paperList").count, 0);
            verify(!findChild(catalogue, "catalogueProgress").visible);
        }

        function test_progress_indicator_while_listing() {
            verify(catalogueSupport.useFailingPaidBackend());
            const frame = makeFrame();
            mouseClick(findChild(dashboard(frame), "courseCard"));
            const catalogue = frame.stack.currentItem;
            compare(catalogue.objectName, "CourseDetailScreen");
            verify(catalogue.screenState.isLoading);
            verify(findChild(catalogue, "catalogueProgress").visible);
            verify(!findChild(catalogue, "paperList").visible);
            tryVerify(() => !catalogue.screenState.isLoading, 10000);
        }
    }
}
