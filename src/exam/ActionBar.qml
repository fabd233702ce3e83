import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// The bottom action bar: "Prev" above "Clear", "Review" and "Save & Next" in an attempt; "Prev"
// and "Next" in review mode. No button is ever disabled: each action decides for itself.
Rectangle {
    id: bar

    required property CbtSimulatorScreenState screenState

    objectName: "actionBar"
    implicitHeight: (bar.screenState.reviewMode ? reviewRow.implicitHeight : attemptColumn.implicitHeight) + 24
    color: ThemeNotifier.card

    // A button of the bar: an optional icon before and after the text, in one colour, filled or
    // outlined. The text is a plain label, so "&" shows as it is.
    component BarButton: AbstractButton {
        id: button

        property string label
        property string leadingIcon
        property string trailingIcon
        property color tone
        // The icons' colour, when it differs from the text's.
        property color iconTone: button.tone
        property color fill: ColorCodes.none
        property color outline: ColorCodes.none
        property int textSize: 13

        hoverEnabled: true
        font.capitalization: Font.MixedCase
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            radius: 6
            color: button.fill
            border.width: button.outline.a > 0 ? 1 : 0
            border.color: button.outline

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: ThemeNotifier.hoverTint
                visible: button.down || button.hovered
            }
        }

        contentItem: RowLayout {
            spacing: 4

            Item {
                Layout.fillWidth: true
            }

            MaterialIcon {
                visible: button.leadingIcon.length > 0
                name: button.leadingIcon
                size: 18
                color: button.iconTone
            }

            Label {
                text: button.label
                color: button.tone
                font.pixelSize: button.textSize
                font.bold: true
                font.capitalization: Font.MixedCase
            }

            MaterialIcon {
                visible: button.trailingIcon.length > 0
                name: button.trailingIcon
                size: 18
                color: button.tone
            }

            Item {
                Layout.fillWidth: true
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: ThemeNotifier.divider
    }

    ColumnLayout {
        id: attemptColumn

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: !bar.screenState.reviewMode
        spacing: 10

        BarButton {
            objectName: "prevButton"
            implicitWidth: 120
            implicitHeight: 35
            label: "Prev"
            leadingIcon: "chevron_left"
            tone: ThemeNotifier.examText
            iconTone: ColorCodes.grey
            outline: ColorCodes.grey
            onClicked: bar.screenState.prevQuestion()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            BarButton {
                objectName: "clearButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 42
                label: "Clear"
                leadingIcon: "cleaning_services"
                tone: ColorCodes.notAnswered
                outline: ColorCodes.notAnswered
                onClicked: bar.screenState.actionClear()
            }

            BarButton {
                objectName: "reviewButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 42
                label: "Review"
                leadingIcon: "bookmark"
                tone: ColorCodes.black
                fill: ColorCodes.reviewButton
                onClicked: bar.screenState.actionReview()
            }

            BarButton {
                objectName: "saveNextButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 42
                label: "Save & Next"
                trailingIcon: "chevron_right"
                tone: ColorCodes.white
                fill: ColorCodes.saveNextButton
                onClicked: bar.screenState.actionSaveNext()
            }
        }
    }

    RowLayout {
        id: reviewRow

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: bar.screenState.reviewMode

        BarButton {
            objectName: "reviewPrevButton"
            implicitWidth: 120
            implicitHeight: 42
            label: "Prev"
            leadingIcon: "chevron_left"
            tone: ColorCodes.grey
            outline: ColorCodes.grey
            onClicked: bar.screenState.prevQuestion()
        }

        Item {
            Layout.fillWidth: true
        }

        BarButton {
            objectName: "reviewNextButton"
            implicitWidth: 120
            implicitHeight: 42
            label: "Next"
            trailingIcon: "chevron_right"
            tone: ColorCodes.white
            fill: ColorCodes.examAccent
            onClicked: bar.screenState.reviewNextQuestion()
        }
    }
}
