pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The desktop's share sheet: the text, and Copy, WhatsApp, Telegram and E-mail.
Dialog {
    id: dialog

    property string shareText

    function openFor(text) {
        dialog.shareText = text;
        dialog.open();
    }

    objectName: "shareDialog"
    title: "Share"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(540, (dialog.parent ? dialog.parent.width : 540) - 48)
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

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(textArea.implicitHeight, 180)

            TextArea {
                id: textArea

                objectName: "shareText"
                text: dialog.shareText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: 14
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: dialog.width > 440 ? 4 : 2
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: ShareSheet.choices

                delegate: Button {
                    id: choice

                    required property var modelData

                    objectName: "share-" + choice.modelData.key
                    Layout.fillWidth: true
                    flat: true
                    font.capitalization: Font.MixedCase
                    contentItem: ColumnLayout {
                        spacing: 4

                        MaterialIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: choice.modelData.icon
                            color: ThemeNotifier.primary
                        }

                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: choice.modelData.label
                            font.pixelSize: 13
                            font.bold: true
                        }
                    }
                    onClicked: {
                        ShareSheet.choose(choice.modelData.key, dialog.shareText);
                        dialog.close();
                    }
                }
            }
        }
    }

    footer: Pane {
        Material.background: ColorCodes.none

        Button {
            anchors.right: parent.right
            text: "Close"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: dialog.close()
        }
    }
}
