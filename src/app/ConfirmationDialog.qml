import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// A modal question before an irreversible step: a title, a message, a cancel and a confirm
// button. accepted() follows the confirm button, rejected() the cancel button.
Dialog {
    id: dialog

    property string message
    property string confirmText: "Yes"
    property string cancelText: "Cancel"
    property color confirmColor: ThemeNotifier.primary
    // false: only the buttons close it (no Escape, no press outside).
    property bool dismissible: true

    objectName: "confirmationDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, (dialog.parent ? dialog.parent.width : 460) - 48)
    closePolicy: dialog.dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    Material.background: ThemeNotifier.card

    // Drawn here rather than by the style, whose shadow needs a GPU.
    background: Rectangle {
        radius: 12
        color: ThemeNotifier.card
        border.width: 1
        border.color: ThemeNotifier.cardBorder
    }

    header: Label {
        text: dialog.title
        visible: dialog.title.length > 0
        padding: 24
        bottomPadding: 0
        elide: Label.ElideRight
        font.pixelSize: 20
        font.bold: true
    }

    contentItem: Label {
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: 15
    }

    footer: Pane {
        Material.background: ColorCodes.none

        RowLayout {
            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 8

            Button {
                objectName: "cancelButton"
                text: dialog.cancelText
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: dialog.reject()
            }

            Button {
                id: confirmButton

                objectName: "confirmButton"
                text: dialog.confirmText
                font.capitalization: Font.MixedCase
                font.bold: true
                Material.foreground: ColorCodes.white
                onClicked: dialog.accept()

                background: Rectangle {
                    implicitWidth: 88
                    implicitHeight: 40
                    radius: 8
                    color: confirmButton.down ? Qt.darker(dialog.confirmColor, 1.2) : dialog.confirmColor
                }
            }
        }
    }
}
