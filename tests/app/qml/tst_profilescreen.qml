import QtQuick
import QtTest
import Quorval

// The Profile page of the shell, signed in to the local backend: the name and e-mail address
// with their fallbacks, a new fetch on a theme change, and signing out of the device.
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
        name: "ProfileScreen"
        when: windowShown

        // A shell signed in as account, showing the Profile page once its fetch has ended.
        function openProfile(account) {
            verify(accountSupport.signIn(account));
            const frame = createTemporaryObject(frameComponent, root);
            verify(frame);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            compare(shell.objectName, "MainScreen");
            waitForRendering(shell);
            mouseClick(findChild(shell, "railDestination4"));
            const page = shell.currentPage;
            compare(page.objectName, "ProfileScreen");
            tryCompare(page.screenState, "loading", false, 10000);
            return { frame: frame, shell: shell, page: page,
                     name: findChild(page, "profileName"), email: findChild(page, "profileEmail"),
                     progress: findChild(page, "profileProgress"), button: findChild(page, "logOutButton") };
        }

        function init() {
            testSupport.setDarkTheme(false, false);
        }

        function cleanup() {
            accountSupport.restore();
        }

        function test_name_and_address_data() {
            return [
                { tag: "a row", account: "row@example.com", name: "Row Name", email: "row@example.com" },
                { tag: "a row with a null name", account: "nullname@example.com", name: "Student",
                  email: "nullname@example.com" },
                { tag: "no row, only full_name", account: "fullname@example.com", name: "Full Name Only",
                  email: "fullname@example.com" },
                { tag: "two rows", account: "tworows@example.com", name: "Account Name",
                  email: "tworows@example.com" },
            ];
        }

        function test_name_and_address(data) {
            const ui = openProfile(data.account);
            verify(ui.name.visible);
            compare(ui.name.text, data.name);
            compare(ui.email.text, data.email);
            verify(!ui.progress.visible);
            // Nothing is reported, whatever the query answered.
            verify(!findChild(ui.frame, "messageBar").active);
            compare(findChild(ui.page, "titleBarTitle").text, "My Profile Account");
            compare(ui.button.text, "Log Out From Device");
            compare(ui.button.height, 50);
        }

        function test_theme_change_fetches_again() {
            const ui = openProfile("row@example.com");
            const before = accountSupport.requestCount;
            testSupport.setDarkTheme(true, false);
            verify(ui.page.screenState.loading);
            verify(ui.progress.visible);
            tryCompare(ui.page.screenState, "loading", false, 10000);
            verify(accountSupport.requestCount > before);
            compare(ui.name.text, "Row Name");
            compare(ui.shell.currentPage, ui.page);
        }

        function test_leaving_before_the_answer_changes_nothing() {
            verify(accountSupport.signIn("row@example.com"));
            const frame = createTemporaryObject(frameComponent, root);
            tryVerify(() => frame.stack.currentItem !== null);
            const shell = frame.stack.currentItem;
            waitForRendering(shell);
            mouseClick(findChild(shell, "railDestination4"));
            verify(shell.currentPage.screenState.loading);
            mouseClick(findChild(shell, "railDestination3"));
            compare(shell.currentPage.objectName, "AboutScreen");
            wait(300); // the dropped answer arrives meanwhile
            compare(shell.currentPage.objectName, "AboutScreen");
            compare(frame.stack.depth, 1);
        }

        function test_log_out_leaves_only_the_sign_in_screen() {
            const ui = openProfile("row@example.com");
            mouseClick(ui.button);
            tryCompare(ui.frame.stack, "depth", 1, 10000);
            tryVerify(() => ui.frame.stack.currentItem && ui.frame.stack.currentItem.objectName === "AuthScreen");
            verify(!accountSupport.hasSession);
            const auth = ui.frame.stack.currentItem;
            waitForRendering(auth);
            verify(findChild(auth, "signInButton").visible);
            verify(!findChild(auth, "signInProgress").visible);
            // Going back reaches nothing: the shell is gone with every page.
            ui.frame.stack.pop();
            compare(ui.frame.stack.depth, 1);
            compare(ui.frame.stack.currentItem, auth);
            verify(!findChild(ui.frame, "messageBar").active);
        }
    }
}
