pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The pre-submit summary: the counts taken when it opened, "Cancel" and "Final Submit". The
// attempt goes on meanwhile; a press outside acts like "Cancel".
Dialog {
    id: dialog

    property int answered
    property int notAnswered
    property int review

    signal finalSubmit

    function openWith(counts) {
        dialog.answered = counts.answered;
        dialog.notAnswered = counts.notAnswered;
        dialog.review = counts.review;
        dialog.open();
    }

    objectName: "summaryDialog"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (dialog.parent ? dialog.parent.width : 420) - 48)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Material.background: ThemeNotifier.card

    background: Rectangle {
        radius: 12
        color: ThemeNotifier.card
        border.width: 1
        border.color: ThemeNotifier.cardBorder
    }

    header: Label {
        text: "Submit Exam Confirmation"
        padding: 24
        bottomPadding: 0
        elide: Label.ElideRight
        font.pixelSize: 20
        font.bold: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 15 - 6
            text: "શું તમે ખરેખર પરીક્ષા સબમિટ કરવા માંગો છો?"
            color: ColorCodes.grey
            wrapMode: Text.Wrap
            font.pixelSize: 15
        }

        Repeater {
            model: [
                {
                    "key": "answeredLine",
                    "icon": "check_circle",
                    "tone": ColorCodes.answered,
                    "text": "Answered: " + dialog.answered
                },
                {
                    "key": "notAnsweredLine",
                    "icon": "remove_circle",
                    "tone": ColorCodes.notAnswered,
                    "text": "Not Answered: " + dialog.notAnswered
                },
                {
                    "key": "reviewLine",
                    "icon": "bookmark",
                    "tone": ColorCodes.markedForReview,
                    "text": "Review: " + dialog.review
                }
            ]

            delegate: RowLayout {
                id: line

                required property var modelData

                spacing: 8

                MaterialIcon {
                    name: line.modelData.icon
                    color: line.modelData.tone
                    size: 20
                }

                Label {
                    objectName: line.modelData.key
                    text: line.modelData.text
                    font.pixelSize: 15
                    font.bold: true
                }
            }
        }
    }

    footer: Pane {
        Material.background: ColorCodes.none

        RowLayout {
            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 8

            Button {
                objectName: "summaryCancel"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: dialog.close()

                contentItem: Label {
                    text: "Cancel"
                    color: ColorCodes.grey
                    font.pixelSize: 14
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Button {
                id: submit

                objectName: "finalSubmit"
                font.capitalization: Font.MixedCase
                onClicked: {
                    dialog.close();
                    dialog.finalSubmit();
                }

                contentItem: Label {
                    text: "Final Submit"
                    color: ColorCodes.white
                    font.pixelSize: 14
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    implicitWidth: 120
                    implicitHeight: 40
                    radius: 8
                    color: submit.down ? Qt.darker(ColorCodes.answered, 1.2) : ColorCodes.answered
                }
            }
        }
    }
}
