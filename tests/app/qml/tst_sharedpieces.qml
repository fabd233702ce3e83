import QtQuick
import QtQuick.Controls
import QtTest
import Quorval

// Message bar, confirmation dialog, round network image and share dialog.
Item {
    id: root

    width: 900
    height: 700

    Component {
        id: frameComponent

        AppFrame {
            anchors.fill: parent
            initialPage: Component {
                Item {}
            }
        }
    }

    Component {
        id: dialogComponent

        ConfirmationDialog {
            title: "Submit the exam?"
            message: "You cannot change your answers afterwards."
            confirmText: "Submit"
        }
    }

    Component {
        id: imageComponent

        RoundNetworkImage {
            radius: 30
        }
    }

    SignalSpy {
        id: acceptedSpy

        signalName: "accepted"
    }

    SignalSpy {
        id: rejectedSpy

        signalName: "rejected"
    }

    TestCase {
        name: "SharedPieces"
        when: windowShown

        function init() {
            testSupport.setDarkTheme(false, false);
            testSupport.setBrowserOpens(true);
        }

        function test_message_bar() {
            const frame = createTemporaryObject(frameComponent, root);
            const bar = findChild(frame, "messageBar");
            MessageCenter.show("Saved to doubts", ColorCodes.green, 300);
            verify(bar.active);
            compare(bar.text, "Saved to doubts");
            compare(bar.color, ColorCodes.green);
            tryVerify(() => !bar.active, 2000);

            // A plain one takes the toolkit's own colours.
            MessageCenter.show("Plain notice");
            compare(bar.color, testSupport.themeColor("plainBar", false));
            testSupport.setDarkTheme(true, false);
            compare(bar.color, testSupport.themeColor("plainBar", true));
            // A new message takes the place of the one shown.
            MessageCenter.show("Second", ColorCodes.red, 5000);
            compare(bar.text, "Second");
            compare(bar.color, ColorCodes.red);
        }

        function test_confirmation_dialog_data() {
            return [
                { tag: "confirm", button: "confirmButton", accepted: 1, rejected: 0 },
                { tag: "cancel", button: "cancelButton", accepted: 0, rejected: 1 }
            ];
        }

        function test_confirmation_dialog(data) {
            const frame = createTemporaryObject(frameComponent, root);
            const dialog = createTemporaryObject(dialogComponent, frame);
            acceptedSpy.clear();
            rejectedSpy.clear();
            acceptedSpy.target = dialog;
            rejectedSpy.target = dialog;
            dialog.open();
            tryVerify(() => dialog.opened);
            const button = findChild(dialog.footer, data.button);
            verify(button);
            mouseClick(button);
            tryVerify(() => !dialog.visible);
            compare(acceptedSpy.count, data.accepted);
            compare(rejectedSpy.count, data.rejected);
        }

        function test_undismissible_dialog_stays_open() {
            const frame = createTemporaryObject(frameComponent, root);
            const dialog = createTemporaryObject(dialogComponent, frame, { dismissible: false });
            dialog.open();
            tryVerify(() => dialog.opened);
            keyClick(Qt.Key_Escape);
            mouseClick(root, 5, 5);
            wait(100);
            verify(dialog.visible);
            dialog.close();
        }

        function test_round_image_data() {
            return [
                { tag: "bundled logo", source: AppLinks.logo, ready: true },
                { tag: "inline picture", source: "data:image/svg+xml;base64," + Qt.btoa("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='red'/></svg>"), ready: true },
                { tag: "missing file", source: "qrc:/qt/qml/Quorval/images/none.png", ready: false },
                { tag: "broken inline", source: "data:image/png;base64,not-base64!", ready: false },
                { tag: "unreachable address", source: "http://127.0.0.1:9/logo.png", ready: false }
            ];
        }

        function test_round_image(data) {
            const image = createTemporaryObject(imageComponent, root, { source: data.source });
            verify(image);
            tryVerify(() => image.status === RoundImage.Ready || image.status === RoundImage.Error, 10000);
            compare(image.status === RoundImage.Ready, data.ready);
            compare(findChild(image, "fallback").visible, !data.ready);
            compare(image.width, 60);
        }

        function test_share_dialog() {
            const frame = createTemporaryObject(frameComponent, root);
            // The dialog is made on the first share.
            verify(!findChild(frame, "shareDialog"));
            const text = "Hey! I am solving GSSSB & co on Quorval";
            ShareSheet.share(text);
            tryVerify(() => findChild(frame, "shareDialog")?.opened);
            const dialog = findChild(frame, "shareDialog");
            compare(findChild(dialog.contentItem, "shareText").text, text);
            mouseClick(findChild(dialog.contentItem, "share-copy"));
            compare(testSupport.clipboardText(), text);
            tryVerify(() => !dialog.visible);

            ShareSheet.share(text);
            tryVerify(() => dialog.opened);
            const before = testSupport.openCount;
            mouseClick(findChild(dialog.contentItem, "share-whatsapp"));
            compare(testSupport.openCount, before + 1);
            verify(testSupport.lastOpened().startsWith("https://wa.me/?text="));
            tryVerify(() => !dialog.visible);
        }
    }
}
