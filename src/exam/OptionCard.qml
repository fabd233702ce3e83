import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// One option of the question view: a mark, the letter and the content (HTML or an image), in the
// look the state gives it: "chosen" or "plain" in an attempt, "right", "wrong" or "plain" in
// review mode. A tap on the card chooses the option; a tap on an image in it opens the zoom view.
Rectangle {
    id: card

    required property var option
    property real fontSize: 15
    readonly property string look: card.option.look
    readonly property color lookColor: {
        switch (card.look) {
        case "right":
            return ColorCodes.green;
        case "wrong":
            return ColorCodes.red;
        case "chosen":
            return ColorCodes.examAccent;
        default:
            return ColorCodes.grey;
        }
    }

    signal chosen(string letter)
    signal imageTapped(string url)

    objectName: "option" + card.option.letter
    implicitHeight: row.implicitHeight + 24
    radius: 8
    color: card.look === "right" ? ColorCodes.rightTint : card.look === "wrong" ? ColorCodes.wrongTint
                                                                                : ThemeNotifier.card
    border.width: card.look === "plain" ? 1 : 2
    border.color: card.look === "plain" ? ThemeNotifier.examNeutralBorder : card.lookColor

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.chosen(card.option.letter)
    }

    RowLayout {
        id: row

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10

        MaterialIcon {
            objectName: "optionMark"
            Layout.alignment: Qt.AlignTop
            name: {
                switch (card.look) {
                case "chosen":
                    return "radio_button_checked";
                case "right":
                    return "check_circle";
                case "wrong":
                    return "cancel";
                default:
                    return "radio_button_unchecked";
                }
            }
            size: 22
            color: card.lookColor
        }

        Label {
            objectName: "optionLetter"
            Layout.alignment: Qt.AlignTop
            text: card.option.letter + ") "
            font.pixelSize: 16
            font.bold: true
            color: card.look === "right" || card.look === "wrong" ? card.lookColor : ColorCodes.examAccent
        }

        ExamImage {
            objectName: "optionImage"
            Layout.fillWidth: true
            visible: card.option.imageAddress.length > 0
            fixedHeight: 80
            source: card.option.imageAddress
            onTapped: url => card.imageTapped(url)
        }

        HtmlPieces {
            objectName: "optionPieces"
            Layout.fillWidth: true
            visible: card.option.imageAddress.length === 0
            pieces: card.option.pieces
            fontSize: card.fontSize
            onImageTapped: url => card.imageTapped(url)
        }
    }
}
