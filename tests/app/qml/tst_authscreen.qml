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
            compare(ui.button.background.color, ColorCodes.black);
            testSupport.setDarkTheme(true, false);
            compare(ui.button.background.color, ColorCodes.white);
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
            compare(ui.bar.color, ColorCodes.errorBar);
            // The button works again.
            testSupport.setBrowserOpens(true);
            mouseClick(ui.button);
            verify(ui.progress.visible);
        }

        // Links that come back from the browser while the screen waits.
        function test_links_while_waiting_data() {
            return [
                { tag: "cancelled on the authorize page",
                  link: "quorval://login-callback?error=access_denied&error_code=access_denied&error_description=The%20user%20cancelled%20the%20sign-in",
                  message: "Login Error: The user cancelled the sign-in" },
                { tag: "error in the fragment", link: "quorval://login-callback#error=server_error",
                  message: "Login Error: server_error" },
                { tag: "code with no sign-in started here", link: "quorval://login-callback?code=abc",
                  message: "Login Error: No sign-in was started on this device." },
                { tag: "another quorval link", link: "quorval://settings?error=x", message: "" },
                { tag: "callback address with a path", link: "quorval://login-callback/x?error=x", message: "" },
                { tag: "look-alike host", link: "quorval://login-callback.example?error=x", message: "" },
                { tag: "other scheme", link: "https://login-callback?error=x", message: "" },
            ];
        }

        function test_links_while_waiting(data) {
            const ui = makeScreen();
            mouseClick(ui.button);
            verify(ui.progress.visible);
            testSupport.deliverLink(data.link);
            if (data.message === "") {
                // Not a sign-in answer: the wait goes on untouched.
                wait(200);
                verify(ui.progress.visible);
                verify(!ui.bar.active);
                return;
            }
            tryVerify(() => ui.button.visible);
            verify(!ui.progress.visible);
            verify(ui.bar.active);
            compare(ui.bar.text, data.message);
            compare(ui.bar.color, ColorCodes.errorBar);
        }
    }
}
