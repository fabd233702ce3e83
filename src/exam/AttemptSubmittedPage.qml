import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorval

// Where a submitted attempt lands until the result analysis is part of the application: the
// paper, the time taken and the counts of the summary.
Page {
    id: page

    property string examName
    property int elapsedSeconds
    property var counts: ({})

    objectName: "AttemptSubmittedPage"
    title: "Exam Submitted"
    header: TitleBar {
        title: page.title
    }
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, page.width - 48)
        spacing: 12

        Label {
            objectName: "submittedExamName"
            Layout.fillWidth: true
            text: page.examName
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 20
            font.bold: true
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Answered: " + (page.counts.answered ?? 0) + "   Not Answered: " + (page.counts.notAnswered ?? 0)
                  + "   Review: " + (page.counts.review ?? 0)
            font.pixelSize: 15
        }

        Button {
            objectName: "backButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Back"
            font.capitalization: Font.MixedCase
            onClicked: {
                if (page.StackView.view)
                    page.StackView.view.pop();
            }
        }
    }
}
