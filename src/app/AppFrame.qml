import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quorval

// What a window of the application holds: the page stack in the current theme, the message bar
// and the share dialog over it. QuorvalApp and the gallery both use it.
Item {
    id: frame

    property Component initialPage
    readonly property StackView stack: stack

    Material.theme: ThemeNotifier.materialTheme
    Material.primary: ThemeNotifier.primary
    Material.accent: ThemeNotifier.primary
    Material.background: ThemeNotifier.pageBackground
    Material.foreground: ThemeNotifier.onBackground

    StackView {
        id: stack

        objectName: "pageStack"
        anchors.fill: parent
        initialItem: frame.initialPage
    }

    MessageBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // Made on the first share: its text area would otherwise cost every start-up's first frame.
    property ShareDialog shareDialog: null

    Component {
        id: shareDialogComponent

        ShareDialog {}
    }

    // Any page opens the exam screen over the whole shell.
    Connections {
        target: ExamScreens

        function onOpenRequested(properties) {
            stack.push(Qt.resolvedUrl("CbtSimulatorScreen.qml"), properties);
        }
    }

    Connections {
        target: ShareSheet

        function onShareRequested(text) {
            if (!frame.shareDialog)
                frame.shareDialog = shareDialogComponent.createObject(frame) as ShareDialog;
            frame.shareDialog.openFor(text);
        }
    }
}
