import QtQuick
import QtTest
import Quorval

// The result page as a submitted attempt opens it: its figures, the one history record per page,
// review mode over it, a second result from a submit in review mode, and the way back to Home.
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
        name: "ResultScreen"
        when: windowShown

        function history() {
            return testSupport.storedList("exam_history_v2");
        }

        // Scrolls the result page's buttons into view first.
        function click(item, name) {
            wait(0);
            const child = findChild(item, name);
            verify(child, name);
            const scroller = findChild(item, "resultScroller");
            if (scroller && scroller.contentHeight > scroller.height) {
                scroller.contentY = scroller.contentHeight - scroller.height;
                waitForRendering(item);
            }
            mouseClick(child);
        }

        function topPage(frame, objectName) {
            tryVerify(() => frame.stack.currentItem && frame.stack.currentItem.objectName === objectName
                      && !frame.stack.busy, 5000, objectName);
            waitForRendering(frame.stack.currentItem);
            return frame.stack.currentItem;
        }

        function submit(exam) {
            click(exam, "submitTestButton");
            const dialog = findChild(exam, "summaryDialog");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "finalSubmit"));
        }

        function boxValue(screen, name) {
            return findChild(findChild(screen, name), "value").text;
        }

        // The shell, the demo paper over it with the first question answered right (D) and the
        // second wrong (C), submitted: the result page on top.
        function submittedAttempt() {
            const frame = createTemporaryObject(frameComponent, root);
            tryVerify(() => frame.stack.currentItem !== null);
            const exam = frame.stack.push(testSupport.pageUrl("CbtSimulatorScreen"), {
                "screenState": testSupport.demoAttempt(frame)
            });
            tryVerify(() => !frame.stack.busy && !exam.screenState.loading);
            click(exam, "optionD");
            click(exam, "saveNextButton");
            click(exam, "optionC");
            click(exam, "saveNextButton");
            submit(exam);
            return {
                "frame": frame,
                "shell": frame.stack.get(0),
                "result": topPage(frame, "ResultScreen")
            };
        }

        function init() {
            testSupport.setDarkTheme(false, false);
            testSupport.setStoredList("exam_history_v2", []);
        }

        function test_figures_and_one_record() {
            const run = submittedAttempt();
            const result = run.result;
            compare(findChild(result, "titleBarTitle").text, "CBT Exam Result");
            compare(findChild(result, "examTitle").text, "OFFICE ASSISTANT MOCK");
            compare(boxValue(result, "finalScoreBox"), "0.75");
            compare(boxValue(result, "accuracyBox"), "50.0%");
            compare(boxValue(result, "attemptedBox"), "2/90");
            compare(boxValue(result, "notAttemptedBox"), "88");
            compare(boxValue(result, "correctBox"), "1");
            compare(boxValue(result, "wrongBox"), "1");
            verify(findChild(result, "strategyText").text.startsWith("⏱ Strategy: Excellent! "));
            const firstRow = findChild(result, "sectionRow0");
            verify(firstRow);
            verify(findChild(firstRow, "attTot").text.startsWith("2/"));
            compare(findChild(firstRow, "name").textColor, ColorCodes.examAccent);
            compare(findChild(firstRow, "accuracy").textColor, ColorCodes.orange);
            compare(history().length, 1);
            verify(history()[0].startsWith('{"examName":"Office Assistant Mock","date":"'));
            verify(history()[0].includes('"score":0.75,"correct":1,"wrong":1,"notAtt":88,"total":90,'));

            // A theme change draws the page again and stores nothing.
            testSupport.setDarkTheme(true, true);
            wait(300);
            waitForRendering(result);
            compare(history().length, 1);

            // Share: the score as a plain number and the name as written.
            click(result, "shareButton");
            tryVerify(() => findChild(run.frame, "shareDialog")?.opened);
            const dialog = findChild(run.frame, "shareDialog");
            verify(findChild(dialog.contentItem, "shareText").text.startsWith(
                       'I just scored 0.75 marks with 50.0% accuracy in "Office Assistant Mock" on Quorval App! '));
            dialog.close();
        }

        function test_review_and_a_second_result() {
            const run = submittedAttempt();
            const frame = run.frame;
            const first = run.result;
            click(first, "viewSolutionsButton");
            const review = topPage(frame, "CbtSimulatorScreen");
            verify(review.screenState.reviewMode);
            verify(!review.screenState.loading); // the same questions: nothing to download
            compare(review.screenState.answerAt(0), "D");
            compare(frame.stack.depth, 3);

            // Leaving review mode returns to the same page, and stores nothing.
            keyClick(Qt.Key_Escape);
            compare(topPage(frame, "ResultScreen"), first);
            compare(history().length, 1);
            compare(boxValue(first, "finalScoreBox"), "0.75");

            // "Final Submit" in review mode: a second page over the first, with its own record.
            click(first, "viewSolutionsButton");
            submit(topPage(frame, "CbtSimulatorScreen"));
            const second = topPage(frame, "ResultScreen");
            verify(second !== first);
            compare(findChild(second, "timeTaken").text, "Time Taken: 0m 0s");
            verify(findChild(second, "strategyText").text.includes("180 મિનિટ"));
            compare(frame.stack.depth, 3);
            compare(frame.stack.get(1), first);
            compare(history().length, 2);
            verify(history()[0].includes('"timeTaken":0,'));
        }

        function test_back_lands_on_a_new_home_data() {
            return [
                { "tag": "Dashboard", "button": "dashboardButton" },
                { "tag": "Escape", "key": Qt.Key_Escape }
            ];
        }

        function test_back_lands_on_a_new_home(data) {
            const run = submittedAttempt();
            const frame = run.frame;
            if (data.button)
                click(run.result, data.button);
            else
                keyClick(data.key);
            const shell = topPage(frame, "MainScreen");
            compare(frame.stack.depth, 1);
            verify(shell !== run.shell);
            compare(shell.screenState.selectedIndex, 0);
            compare(history().length, 1);
        }
    }
}
