import QtQuick
import QtTest
import Quorval

// The exam screen as the application opens it: pushed over the main shell on the window's page
// stack, driven by clicks, over the 90-question demo paper (and a small paper with pictures).
Item {
    id: root

    width: 1280
    height: 800

    Component {
        id: frameComponent

        AppFrame {
            initialPage: Component {
                MainScreen {}
            }
        }
    }

    TestCase {
        id: test

        name: "CbtSimulatorScreen"
        when: windowShown

        // A shell on the stack, then the exam pushed over it with a state made by makeState.
        function openExam(makeState, width) {
            const frame = createTemporaryObject(frameComponent, root, {
                "width": width || root.width,
                "height": root.height
            });
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            compare(shell.objectName, "MainScreen");
            const screen = frame.stack.push(testSupport.pageUrl("CbtSimulatorScreen"), {
                "screenState": makeState(frame)
            });
            verify(screen);
            tryVerify(() => !frame.stack.busy);
            tryVerify(() => screen.screenState && !screen.screenState.loading);
            waitForRendering(screen);
            return {
                "frame": frame,
                "shell": shell,
                "screen": screen
            };
        }

        function attempt(width) {
            return openExam(owner => testSupport.demoAttempt(owner), width);
        }

        function tile(screen, index) {
            const grid = findChild(findChild(screen, "sidePanel"), "paletteGrid");
            grid.positionViewAtIndex(index, GridView.Contain);
            let found = null;
            tryVerify(() => (found = findChild(grid, "tile" + index)) !== null);
            return found;
        }

        // Scrolls the question view so that item shows.
        function reveal(screen, item) {
            const flick = findChild(screen, "questionFlickable");
            const y = item.mapToItem(flick.contentItem, 0, 0).y;
            flick.contentY = Math.max(0, Math.min(y - 20, flick.contentHeight - flick.height));
            waitForRendering(screen);
        }

        function counters(screen) {
            const panel = findChild(screen, "sidePanel");
            return [findChild(findChild(panel, "answeredCounter"), "count").text,
                    findChild(findChild(panel, "notAnsweredCounter"), "count").text,
                    findChild(findChild(panel, "reviewCounter"), "count").text].map(Number);
        }

        function click(screen, name) {
            wait(0); // pieces rebuilt by the last change are gone
            const item = findChild(screen, name);
            verify(item, name);
            mouseClick(item);
        }

        function statuses(state, count) {
            const list = [];
            for (let i = 0; i < count; ++i)
                list.push(state.statusAt(i));
            return list;
        }

        function init() {
            testSupport.setDarkTheme(false, false);
            testSupport.setFocused(true);
            testSupport.clearSavedDoubts();
        }

        function test_fresh_attempt_palette() {
            const exam = attempt();
            const screen = exam.screen;
            compare(screen.screenState.questionCount, 90);
            const first = tile(screen, 0);
            compare(first.color, ColorCodes.notAnswered);
            compare(first.border.color, ColorCodes.currentTileBorder);
            compare(first.border.width, 3);
            const second = tile(screen, 1);
            compare(second.color.a, 0);
            compare(second.border.color, ColorCodes.unvisitedBorder);
            compare(second.border.width, 1);
            compare(counters(screen), [0, 1, 0]);
            verify(/^00:00:0\d$/.test(findChild(screen, "clockText").text));
            compare(findChild(screen, "questionNumber").text, "Q. 1");
            verify(findChild(screen, "sidePanel").visible);
            verify(!findChild(screen, "paletteButton").visible);
        }

        function test_tile_tap_moves_the_border() {
            const screen = attempt().screen;
            mouseClick(tile(screen, 5));
            compare(screen.screenState.currentIndex, 5);
            compare(tile(screen, 5).color, ColorCodes.notAnswered);
            compare(tile(screen, 5).border.width, 3);
            compare(tile(screen, 0).border.width, 0);
            compare(findChild(screen, "questionNumber").text, "Q. 6");
            compare(counters(screen), [0, 2, 0]);
        }

        function test_answer_buttons() {
            const screen = attempt().screen;
            const state = screen.screenState;
            click(screen, "optionB");
            compare(state.answerAt(0), "B");
            compare(state.statusAt(0), "ans");
            compare(tile(screen, 0).color, ColorCodes.answered);
            compare(findChild(findChild(screen, "optionB"), "optionMark").name, "radio_button_checked");
            click(screen, "saveNextButton");
            compare(state.currentIndex, 1);
            compare(state.statusAt(1), "not-ans");
            click(screen, "reviewButton");
            compare(state.statusAt(1), "review");
            compare(state.currentIndex, 2);
            click(screen, "optionA");
            click(screen, "reviewButton");
            compare(state.statusAt(2), "ans-review");
            compare(tile(screen, 2).color, ColorCodes.markedForReview);
            click(screen, "prevButton");
            compare(state.currentIndex, 2);
            click(screen, "clearButton");
            compare(state.statusAt(2), "not-ans");
            compare(state.answerAt(2), "");
            compare(counters(screen), [1, 2, 1]);
        }

        function test_save_next_on_the_last_question_opens_the_summary() {
            const screen = attempt().screen;
            const state = screen.screenState;
            click(screen, "optionA");
            mouseClick(tile(screen, 89));
            click(screen, "optionC");
            click(screen, "saveNextButton");
            compare(state.currentIndex, 89);
            const dialog = findChild(screen, "summaryDialog");
            tryVerify(() => dialog.opened);
            compare(findChild(dialog.contentItem, "answeredLine").text, "Answered: 2");
            compare(findChild(dialog.contentItem, "notAnsweredLine").text, "Not Answered: 88");
            compare(findChild(dialog.contentItem, "reviewLine").text, "Review: 0");
            // The clock keeps running behind the summary.
            verify(state.clockRunning);
            verify(!state.paused);
            mouseClick(findChild(dialog.footer, "summaryCancel"));
            tryVerify(() => !dialog.visible);
            compare(state.statusAt(89), "ans");
        }

        function test_final_submit_hands_over() {
            const exam = attempt();
            const screen = exam.screen;
            click(screen, "optionD");
            click(screen, "submitTestButton");
            const dialog = findChild(screen, "summaryDialog");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "finalSubmit"));
            tryVerify(() => exam.frame.stack.currentItem && exam.frame.stack.currentItem.objectName === "ResultScreen");
            tryVerify(() => !exam.frame.stack.busy);
            const result = exam.frame.stack.currentItem;
            compare(result.screenState.examName, "Office Assistant Mock");
            compare(result.screenState.analysis.attempted, "1/90");
            // The exam left the stack: the shell lies right under the result.
            compare(exam.frame.stack.depth, 2);
            compare(exam.frame.stack.get(0), exam.shell);
        }

        function test_font_buttons() {
            const screen = attempt().screen;
            for (let i = 0; i < 5; ++i)
                click(screen, "fontUp");
            compare(screen.screenState.fontSize, 24);
            for (let i = 0; i < 7; ++i)
                click(screen, "fontDown");
            compare(screen.screenState.fontSize, 12);
        }

        function test_pause_blocks_options_not_buttons() {
            const screen = attempt().screen;
            const state = screen.screenState;
            click(screen, "pauseButton");
            verify(state.paused);
            compare(findChild(screen, "pauseButton").iconName, "play_arrow");
            verify(findChild(screen, "pauseNotice").visible);
            verify(!findChild(screen, "questionFlickable").visible);
            // Where the options were, a tap chooses nothing.
            mouseClick(findChild(screen, "questionView"));
            compare(state.answerAt(0), "");
            click(screen, "reviewButton");
            compare(state.statusAt(0), "review");
            compare(state.currentIndex, 1);
            mouseClick(tile(screen, 10));
            compare(state.currentIndex, 10);
            wait(0);
            click(screen, "pauseButton");
            verify(!state.paused);
            click(screen, "optionA");
            compare(state.answerAt(10), "A");
        }

        function test_focus_loss_shows_one_warning() {
            const screen = attempt().screen;
            const state = screen.screenState;
            const dialog = findChild(screen, "cheatDialog");
            testSupport.setFocused(false);
            tryVerify(() => dialog.opened);
            verify(state.paused);
            // Back and away again: still the one warning, still paused.
            testSupport.setFocused(true);
            testSupport.setFocused(false);
            verify(dialog.opened);
            testSupport.setFocused(true);
            // A press outside does not dismiss it.
            mouseClick(screen, 5, 5);
            verify(dialog.opened);
            mouseClick(findChild(dialog.footer, "resumeButton"));
            tryVerify(() => !dialog.visible);
            verify(!state.paused);
        }

        function test_focus_loss_while_paused_or_in_review_warns_not() {
            const screen = attempt().screen;
            click(screen, "pauseButton");
            testSupport.setFocused(false);
            wait(50);
            verify(!findChild(screen, "cheatDialog").visible);
            verify(screen.screenState.paused);
            testSupport.setFocused(true);

            const review = openExam(owner => testSupport.demoReview(owner)).screen;
            testSupport.setFocused(false);
            wait(50);
            verify(!findChild(review, "cheatDialog").visible);
            verify(!review.screenState.paused);
        }

        function test_review_mode() {
            const screen = openExam(owner => testSupport.demoReview(owner)).screen;
            const state = screen.screenState;
            compare(findChild(screen, "clockText").text, "SOLUTION");
            verify(!findChild(screen, "pauseButton").visible);
            verify(!findChild(screen, "shareButton").visible);
            compare(findChild(screen, "examHeader").color, ColorCodes.reviewHeader);
            compare(tile(screen, 0).color, ColorCodes.answered);
            compare(tile(screen, 1).color, ColorCodes.notAnswered);
            compare(tile(screen, 2).color.a, 0);
            compare(findChild(screen, "optionD").color, ColorCodes.rightTint);
            compare(findChild(screen, "attemptBannerText").text, "✅ You attempted this question");
            verify(!findChild(screen, "markingBadge").visible);
            click(screen, "optionA");
            compare(state.answerAt(0), "D");
            click(screen, "reviewNextButton");
            compare(state.currentIndex, 1);
            compare(findChild(screen, "optionC").color, ColorCodes.wrongTint);
            compare(findChild(screen, "optionA").color, ColorCodes.rightTint);
            click(screen, "reviewNextButton");
            compare(findChild(screen, "attemptBannerText").text, "🚫 You did not attempt this question");
            click(screen, "reviewPrevButton");
            compare(state.currentIndex, 1);
            verify(findChild(screen, "submitTestButton").visible);
        }

        function test_exit_asks_in_an_attempt() {
            const exam = attempt();
            const screen = exam.screen;
            click(screen, "exitButton");
            const dialog = findChild(screen, "exitDialog");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "cancelButton"));
            tryVerify(() => !dialog.visible);
            compare(exam.frame.stack.currentItem, screen);
            verify(screen.screenState.clockRunning);
            // The mouse's back button asks too.
            mouseClick(screen, screen.width / 2, screen.height / 2, Qt.BackButton);
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "cancelButton"));
            tryVerify(() => !dialog.visible);
            compare(exam.frame.stack.currentItem, screen);
            // Escape asks the same question; "Exit" leaves for the shell.
            screen.forceActiveFocus();
            keyClick(Qt.Key_Escape);
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "confirmButton"));
            tryVerify(() => exam.frame.stack.currentItem === exam.shell);
        }

        function test_exit_in_review_leaves_at_once() {
            const exam = openExam(owner => testSupport.demoReview(owner));
            compare(findChild(exam.screen, "exitButton").contentItem.name, "close");
            click(exam.screen, "exitButton");
            tryVerify(() => exam.frame.stack.currentItem === exam.shell);
        }

        function test_image_in_an_option_opens_the_zoom_view() {
            const screen = openExam(owner => testSupport.pictureAttempt(owner)).screen;
            const state = screen.screenState;
            compare(findChild(screen, "questionNumber").text, "Q. 61");
            verify(findChild(screen, "passageBox").visible);
            const zoom = findChild(screen, "zoomView");
            const option = findChild(findChild(screen, "optionA"), "optionImage");
            const picture = findChild(option, "examPicture");
            tryCompare(picture, "status", Image.Ready);
            mouseClick(findChild(option, "imageTapArea"), 5, 5);
            tryVerify(() => zoom.opened);
            compare(state.answerAt(0), "");
            // The wheel zooms up to 4x and never below the fitted size.
            const content = findChild(zoom.contentItem, "zoomContent");
            for (let i = 0; i < 10; ++i)
                mouseWheel(content, content.width / 2, content.height / 2, 0, 120);
            compare(content.scale, 4);
            for (let i = 0; i < 12; ++i)
                mouseWheel(content, content.width / 2, content.height / 2, 0, -120);
            compare(content.scale, 1);
            mouseClick(findChild(zoom.contentItem, "zoomClose"));
            tryVerify(() => !zoom.visible);
            // An image inside an option's HTML opens it too; the text of the card still chooses.
            const htmlOption = findChild(findChild(findChild(screen, "optionD"), "optionPieces"), "htmlImage");
            const inner = findChild(htmlOption, "imageTapArea");
            tryVerify(() => findChild(htmlOption, "examPicture").status === Image.Ready);
            reveal(screen, inner);
            mouseClick(inner, 5, 5);
            tryVerify(() => zoom.opened);
            compare(state.answerAt(0), "");
            mouseClick(findChild(zoom.contentItem, "zoomClose"));
            tryVerify(() => !zoom.visible);
            click(screen, "optionC");
            compare(state.answerAt(0), "C");
        }

        function test_star_saves_two_doubts() {
            const screen = attempt().screen;
            mouseClick(tile(screen, 4));
            click(screen, "starButton");
            click(screen, "starButton");
            const saved = testSupport.savedDoubts();
            compare(saved.length, 2);
            const record = JSON.parse(saved[0]);
            compare(record.qIndex, 4);
            compare(record.examTitle, "Office Assistant Mock");
            compare(Object.keys(record).slice(-3), ["examTitle", "filePath", "qIndex"]);
            const bar = findChild(screen.parent.parent, "messageBar");
            compare(findChild(bar, "messageBarText").text, "⭐ ડાઉટ સેવ થઈ ગયો!");
        }

        function test_narrow_window_offers_the_palette_in_a_drawer() {
            const screen = attempt(760).screen;
            const bar = findChild(screen, "actionBar");
            // The action bar spans the bottom edge.
            compare(bar.width, screen.width);
            compare(bar.y + bar.height, screen.height);
            verify(!findChild(screen, "sidePanel").visible);
            const button = findChild(screen, "paletteButton");
            verify(button.visible);
            mouseClick(button);
            const drawer = findChild(screen, "paletteDrawer");
            tryVerify(() => drawer.opened);
            const grid = findChild(drawer.contentItem, "paletteGrid");
            let target = null;
            tryVerify(() => (target = findChild(grid, "tile3")) !== null);
            mouseClick(target);
            compare(screen.screenState.currentIndex, 3);
            tryVerify(() => !drawer.visible);
        }

        function test_failed_load_stays_usable_for_leaving() {
            const frame = createTemporaryObject(frameComponent, root, {
                "width": root.width,
                "height": root.height
            });
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            ExamScreens.open({
                "examName": "Missing Paper",
                "filePath": "free/../missing.json" // refused before any request
            });
            tryVerify(() => frame.stack.depth === 2 && !frame.stack.busy);
            const screen = frame.stack.currentItem;
            compare(screen.objectName, "CbtSimulatorScreen");
            tryVerify(() => screen.screenState.failed);
            verify(!findChild(screen, "loadingIndicator").visible);
            verify(findChild(screen, "examHeader").visible);
            verify(!findChild(screen, "actionBar").visible);
            // The attempt never began, but leaving still asks like any attempt.
            click(screen, "exitButton");
            const dialog = findChild(screen, "exitDialog");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.footer, "confirmButton"));
            tryVerify(() => frame.stack.currentItem === shell);
        }
    }
}
