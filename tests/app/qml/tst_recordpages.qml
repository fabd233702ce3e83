import QtQuick
import QtTest
import Quorval

// The History and Doubts destinations of the shell over records in the preference store: cards,
// deleting, "Clear All", the old-version message, "Solved", and the exams they open.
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
        name: "RecordPages"
        when: windowShown

        readonly property string historyKey: "exam_history_v2"
        readonly property string doubtKey: "bookmarked_questions"

        function record(name, score, extra) {
            return JSON.stringify(Object.assign({
                "examName": name,
                "date": "5-1-2025",
                "score": score,
                "correct": 60,
                "wrong": 20
            }, extra || {}));
        }

        // A record as the writer stores it: it reopens.
        function openable(name) {
            return record(name, 1.5, {
                "filePath": "free/paper.json",
                "userResponses": '{"0":{"ans":"B","status":"ans"},"1":{"ans":null,"status":"not-ans"}}'
            });
        }

        // The shell with the given destination shown.
        function open(destination) {
            const frame = createTemporaryObject(frameComponent, root);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            waitForRendering(shell);
            mouseClick(findChild(shell, "railDestination" + destination));
            tryVerify(() => shell.currentPage && shell.currentPage.screenState && !shell.currentPage.screenState.loading);
            waitForRendering(shell);
            return {
                "frame": frame,
                "shell": shell,
                "page": shell.currentPage
            };
        }

        function cards(page, prefix) {
            const list = [];
            for (let i = 0; i < page.screenState.count; ++i) {
                let card = null;
                tryVerify(() => (card = findChild(page, prefix + i)) !== null);
                list.push(card);
            }
            return list;
        }

        function texts(page, prefix, name) {
            return cards(page, prefix).map(card => findChild(card, name).text);
        }

        function click(item, name) {
            wait(0);
            const child = findChild(item, name);
            verify(child, name);
            mouseClick(child);
        }

        function messageText(frame) {
            return findChild(frame, "messageBarText").text;
        }

        function init() {
            testSupport.setDarkTheme(false, false);
            testSupport.setStoredList(historyKey, []);
            testSupport.setStoredList(doubtKey, []);
        }

        function test_history_cards() {
            testSupport.setStoredList(historyKey, [record("Clerk 2023", 55.0), record("b", 44.75), "not a record",
                                                   record("c", -0.25), JSON.stringify({ "examName": "d" })]);
            const page = open(2).page;
            compare(page.objectName, "HistoryScreen");
            compare(findChild(page, "titleBarTitle").text, "Past Exam Attempts");
            compare(texts(page, "historyCard", "badge"), ["55.0", "44.8", "-0.3", "0.0"]);
            compare(texts(page, "historyCard", "title"), ["CLERK 2023", "B", "C", "D"]);
            compare(texts(page, "historyCard", "details")[0], "Date: 5-1-2025 | R: 60 W: 20");
        }

        function test_delete_and_clear_all() {
            testSupport.setStoredList(historyKey, [record("a", 1), record("b", 2), record("c", 3)]);
            const page = open(2).page;
            const clearAll = findChild(page, "clearAllButton");
            verify(clearAll.visible);
            click(cards(page, "historyCard")[1], "deleteButton");
            compare(texts(page, "historyCard", "title"), ["A", "C"]);
            compare(testSupport.storedList(historyKey), [record("a", 1), record("c", 3)]);
            click(cards(page, "historyCard")[0], "deleteButton");
            click(cards(page, "historyCard")[0], "deleteButton");
            compare(page.screenState.count, 0);
            verify(!clearAll.visible);
            verify(findChild(page, "emptyText").visible);
            compare(findChild(page, "emptyText").text, "કોઈ એક્ઝામ રેકોર્ડ નથી.");

            testSupport.setStoredList(historyKey, [record("a", 1), "junk"]);
            const again = open(2).page;
            verify(findChild(again, "clearAllButton").visible);
            click(again, "clearAllButton");
            verify(!findChild(again, "clearAllButton").visible);
            compare(testSupport.storedList(historyKey), []);
        }

        function test_old_version_message() {
            testSupport.setStoredList(historyKey, [record("old", 10)]);
            const shown = open(2);
            mouseClick(cards(shown.page, "historyCard")[0], 20, 20);
            tryCompare(findChild(shown.frame, "messageBar"), "visible", true);
            compare(messageText(shown.frame), "જૂના વર્ઝનનો ડેટા હોવાથી સોલ્યુશન ખૂલશે નહિ.");
            compare(findChild(shown.frame, "messageBar").color, ColorCodes.orange);
            compare(shown.frame.stack.depth, 1);
        }

        function test_reopen_in_review_mode() {
            testSupport.setStoredList(historyKey, [openable("Clerk 2023")]);
            const shown = open(2);
            mouseClick(cards(shown.page, "historyCard")[0], 20, 20);
            tryVerify(() => shown.frame.stack.depth === 2 && !shown.frame.stack.busy);
            const exam = shown.frame.stack.currentItem;
            compare(exam.objectName, "CbtSimulatorScreen");
            verify(exam.screenState.reviewMode);
            compare(exam.screenState.examName, "Clerk 2023");
            compare(exam.screenState.filePath, "free/paper.json");
            // No paper can be downloaded here: the exam's own error, and the way back to History.
            tryVerify(() => !exam.screenState.loading);
            click(exam, "exitButton");
            tryVerify(() => shown.frame.stack.depth === 1 && !shown.frame.stack.busy);
            compare(shown.shell.currentPage, shown.page);
        }

        function test_doubts_cards_and_solved() {
            const five = JSON.stringify({ "id": 5, "examTitle": "Clerk 2023", "filePath": "free/c.json", "qIndex": 4 });
            const noId = JSON.stringify({ "examTitle": "Clerk 2023", "filePath": "free/c.json", "qIndex": 4 });
            const untitled = JSON.stringify({ "id": 9, "qIndex": 8 });
            testSupport.setStoredList(doubtKey, [five, five, "{", noId, untitled]);
            const shown = open(1);
            const page = shown.page;
            compare(page.objectName, "BookmarksScreen");
            compare(findChild(page, "titleBarTitle").text, "My Saved Doubts ⭐");
            compare(texts(page, "doubtCard", "badge"), ["Q5", "Q5", "Q5", "Q9"]);
            compare(texts(page, "doubtCard", "title"), ["Clerk 2023", "Clerk 2023", "Clerk 2023", "Unknown Exam"]);

            click(cards(page, "doubtCard")[0], "solvedButton");
            tryCompare(findChild(shown.frame, "messageBar"), "visible", true);
            compare(messageText(shown.frame), "✅ Doubt Solved! પ્રશ્ન દૂર કરવામાં આવ્યો.");
            compare(texts(page, "doubtCard", "badge"), ["Q5", "Q5", "Q9"]);
            compare(testSupport.storedList(doubtKey), [five, "{", noId, untitled]);

            // No paper: a tap does nothing.
            mouseClick(cards(page, "doubtCard")[2], 20, 20);
            wait(50);
            compare(shown.frame.stack.depth, 1);
        }

        function test_doubt_opens_a_timed_attempt() {
            testSupport.setStoredList(doubtKey, [JSON.stringify({ "filePath": "free/c.json", "qIndex": 4 })]);
            const shown = open(1);
            mouseClick(cards(shown.page, "doubtCard")[0], 20, 20);
            tryVerify(() => shown.frame.stack.depth === 2 && !shown.frame.stack.busy);
            const exam = shown.frame.stack.currentItem;
            verify(!exam.screenState.reviewMode);
            compare(exam.screenState.examName, "Unknown Exam");
            compare(exam.screenState.filePath, "free/c.json");
            compare(exam.screenState.elapsedSeconds, 0);
        }

        function test_empty_doubts() {
            const page = open(1).page;
            verify(findChild(page, "emptyText").visible);
            compare(findChild(page, "emptyText").text, "કોઈ ડાઉટ કે પ્રશ્ન સેવ કરેલ નથી.");
        }
    }
}
