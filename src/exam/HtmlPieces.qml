pragma ComponentBehavior: Bound

import QtQuick
import Quorval

// HTML drawn by Qt's rich text, with each of its images as a tappable picture of its own: the
// pieces come from QuestionContent ({image, text}).
Column {
    id: column

    property var pieces: []
    property real fontSize: 16
    property int fontWeight: Font.Normal
    property color textColor: ThemeNotifier.examText

    signal imageTapped(string url)

    spacing: 4

    // Counted, not listed: the pieces stay when the text changes and only take their new part.
    Repeater {
        model: column.pieces.length

        delegate: Item {
            id: piece

            required property int index
            readonly property var modelData: column.pieces[piece.index] ?? {
                "image": false,
                "text": ""
            }

            width: column.width
            height: piece.modelData.image ? image.height : text.implicitHeight

            Text {
                id: text

                width: parent.width
                visible: !piece.modelData.image
                text: piece.modelData.image ? "" : piece.modelData.text
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: column.textColor
                font.pixelSize: column.fontSize
                font.weight: column.fontWeight
            }

            ExamImage {
                id: image

                objectName: piece.modelData.image ? "htmlImage" : ""
                width: parent.width
                visible: piece.modelData.image
                height: piece.modelData.image ? implicitHeight : 0
                source: piece.modelData.image ? piece.modelData.text : ""
                onTapped: url => column.imageTapped(url)
            }
        }
    }
}
