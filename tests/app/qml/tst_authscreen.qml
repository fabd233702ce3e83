import QtQuick
import QtTest
import Quorval

// The sign-in screen without a session: idle, waiting for the browser, and a failed start.
Item {
    id: root

    width: 1280
    height: 800

    Component {
        id: frameComponent

        AppFrame {
            anchors.fill: parent
            initialPage: Component {
                AuthScreen {}
            }
        }
    }

    TestCase {
        name: "AuthScreen"
        when: windowShown

        function makeScreen() {
            const frame = createTemporaryObject(frameComponent, root);
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            waitForRendering(frame);
            const screen = frame.stack.currentItem;
            compare(screen.objectName, "AuthScreen");
            return { frame: frame, screen: screen,
                     button: findChild(screen, "signInButton"),
                     progress: findChild(screen, "signInProgress"),
                     bar: findChild(frame, "messageBar") };
        }

        function init() {
            testSupport.setBrowserOpens(true);
            testSupport.setDarkTheme(false, false);
        }

        function test_idle_offers_the_button() {
            const ui = makeScreen();
            verify(ui.button.visible);
            verify(!ui.progress.visible);
            compare(ui.button.text, "Sign In with Google");
            compare(ui.button.background.color, Qt.color("#000000"));
            testSupport.setDarkTheme(true, false);
            compare(ui.button.background.color, Qt.color("#FFFFFF"));
        }

        function test_sign_in_waits_for_the_session() {
            const ui = makeScreen();
            const before = testSupport.openCount;
            mouseClick(ui.button);
            compare(testSupport.openCount, before + 1);
            verify(testSupport.lastOpened().indexOf("/auth/v1/authorize?") > 0);
            verify(ui.progress.visible);
            verify(!ui.button.visible);
            // No session comes: the indicator stays and nothing else happens.
            wait(300);
            verify(ui.progress.visible);
            verify(!ui.bar.active);
            compare(ui.frame.stack.currentItem, ui.screen);
        }

        function test_browser_that_cannot_open_is_an_error() {
            const ui = makeScreen();
            testSupport.setBrowserOpens(false);
            ignoreWarning(/Could not launch/);
            mouseClick(ui.button);
            tryVerify(() => ui.button.visible);
            verify(!ui.progress.visible);
            verify(ui.bar.active);
            verify(ui.bar.text.startsWith("Login Error: "));
            verify(ui.bar.text.length > "Login Error: ".length);
            compare(ui.bar.color, Qt.color("#F44336"));
            // The button works again.
            testSupport.setBrowserOpens(true);
            mouseClick(ui.button);
            verify(ui.progress.visible);
        }
    }
}
