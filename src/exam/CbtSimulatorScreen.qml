pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quorval

// The exam screen: header, section tabs, question view and action bar, with the palette panel
// beside them on a window wider than 800 and in a drawer from the header on a narrower one.
// Every answer, move and rule is the state's; this page draws it and opens the dialogs it asks for.
Page {
    id: screen

    // The launch parameters.
    property string examName
    property string filePath
    property bool isReviewMode: false
    property int initialIndex: -1
    // Made from the launch parameters unless one is handed in (a review of a finished attempt).
    property CbtSimulatorScreenState screenState: ExamScreens.createState(screen, screen.examName, screen.filePath,
                                                                          screen.isReviewMode, screen.initialIndex)
    readonly property bool wide: screen.width > 800
    readonly property bool loaded: !screen.screenState.loading
    readonly property bool hasQuestions: screen.loaded && !screen.screenState.failed
    // Leaving asks first: a timed attempt once loaded.
    readonly property bool guarded: screen.loaded && !screen.screenState.reviewMode && !screen.leaveConfirmed
    property bool leaveConfirmed: false
    readonly property alias palette: paletteModel

    // Whether the screen may close, answered through done(bool): at once without a guard, else
    // by the exit dialog.
    function onWillPop(done) {
        if (!screen.guarded) {
            done(true);
            return;
        }
        exitDialog.ask(done);
    }

    // Every way out of the page (exit button, Escape, the mouse's back button) comes here.
    function leave() {
        screen.onWillPop(ok => {
            if (ok)
                screen.closeScreen();
        });
    }

    function closeScreen() {
        screen.leaveConfirmed = true;
        screen.screenState.close();
        const view = screen.StackView.view;
        if (view && view.currentItem === screen)
            view.pop();
    }

    // The window is being closed: false when it must wait for the answer of the exit dialog,
    // after which closeWindow runs when the candidate chose to leave.
    function allowWindowClose(closeWindow) {
        if (!screen.guarded)
            return true;
        screen.onWillPop(ok => {
            if (ok) {
                screen.leaveConfirmed = true;
                screen.screenState.close();
                closeWindow();
            }
        });
        return false;
    }

    function showPreSubmitSummary() {
        paletteDrawer.close();
        summaryDialog.openWith(paletteModel.summaryCounts());
    }

    // The palette and "Submit Test" in a drawer, for a window too narrow for the side panel.
    function showPalette() {
        paletteDrawer.open();
    }

    function showZoomDialog(url) {
        zoomView.show(url);
    }

    function saveBookmark() {
        ExamScreens.saveBookmark(screen.screenState);
    }

    objectName: "CbtSimulatorScreen"
    focus: true
    background: Rectangle {
        color: ThemeNotifier.pageBackground
    }

    Keys.onEscapePressed: screen.leave()
    Keys.onBackPressed: screen.leave()

    Component.onCompleted: {
        ExamScreens.adopt(screen, screen.screenState);
        screen.screenState.start();
    }
    Component.onDestruction: screen.screenState.close()

    QuestionPaletteModel {
        id: paletteModel

        screenState: screen.screenState
    }

    Connections {
        target: screen.screenState

        function onSummaryRequested() {
            screen.showPreSubmitSummary();
        }

        // The result page takes this screen's place: the finished attempt cannot be reached again.
        function onSubmitted() {
            screen.leaveConfirmed = true;
            const view = screen.StackView.view;
            if (view)
                view.replace(screen, Qt.resolvedUrl("ResultScreen.qml"), {
                    "screenState": RecordScreens.resultFor(screen.screenState)
                });
        }

        function onPreloadImages(urls) {
            ExamScreens.preloadImages(screen, urls);
        }

        function onMessage(text) {
            MessageCenter.show(text, ColorCodes.errorBar);
        }
    }

    Connections {
        target: AppLifecycle

        function onStateChanged(state) {
            if (screen.screenState.lifecycleChanged(state))
                cheatDialog.open();
        }
    }

    WaitIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: !screen.loaded
        running: visible
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        visible: screen.loaded

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ExamHeader {
                Layout.fillWidth: true
                screenState: screen.screenState
                showPaletteButton: !screen.wide && screen.hasQuestions
                onShareRequested: ShareSheet.share(ExamScreens.shareText(screen.screenState.examName))
                onExitRequested: screen.leave()
                onPaletteRequested: screen.showPalette()
            }

            SectionTabBar {
                Layout.fillWidth: true
                screenState: screen.screenState
            }

            QuestionView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                screenState: screen.screenState
                onZoomRequested: url => screen.showZoomDialog(url)
                onBookmarkRequested: screen.saveBookmark()
            }

            ActionBar {
                Layout.fillWidth: true
                visible: screen.hasQuestions
                screenState: screen.screenState
            }
        }

        PalettePanel {
            objectName: "sidePanel"
            Layout.preferredWidth: 320
            Layout.fillHeight: true
            visible: screen.wide && screen.hasQuestions
            screenState: screen.screenState
            model: paletteModel
            onSubmitRequested: screen.showPreSubmitSummary()
        }
    }

    // The mouse's back button leaves like Escape; other buttons pass through.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        z: 100
        onClicked: screen.leave()
    }

    Drawer {
        id: paletteDrawer

        objectName: "paletteDrawer"
        edge: Qt.RightEdge
        width: 320
        height: screen.height
        interactive: false
        Material.background: ThemeNotifier.card

        PalettePanel {
            anchors.fill: parent
            screenState: screen.screenState
            model: paletteModel
            onSubmitRequested: screen.showPreSubmitSummary()
            onTileTapped: paletteDrawer.close()
        }
    }

    ConfirmationDialog {
        id: exitDialog

        property var pending: null

        function ask(done) {
            exitDialog.pending = done;
            exitDialog.open();
        }

        function answer(value) {
            const done = exitDialog.pending;
            exitDialog.pending = null;
            if (done)
                done(value);
        }

        objectName: "exitDialog"
        title: "Exit Exam?"
        message: "શું તમે ખરેખર પરીક્ષા બંધ કરવા માંગો છો? તમારો અત્યાર સુધીનો પ્રોગ્રેસ સેવ નહીં થાય."
        confirmText: "Exit"
        confirmColor: ColorCodes.notAnswered
        onAccepted: exitDialog.answer(true)
        onClosed: exitDialog.answer(false)
    }

    SubmitSummaryDialog {
        id: summaryDialog

        onFinalSubmit: screen.screenState.submitExamFinal()
    }

    Dialog {
        id: cheatDialog

        objectName: "cheatDialog"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.min(460, screen.width - 48)
        closePolicy: Popup.NoAutoClose
        Material.background: ThemeNotifier.card

        background: Rectangle {
            radius: 12
            color: ThemeNotifier.card
            border.width: 1
            border.color: ThemeNotifier.cardBorder
        }

        header: RowLayout {
            spacing: 8

            Item {
                Layout.preferredWidth: 16
            }

            MaterialIcon {
                Layout.topMargin: 24
                name: "warning"
                color: ColorCodes.red
                size: 26
            }

            Label {
                Layout.topMargin: 24
                Layout.fillWidth: true
                text: "Anti-Cheat Warning"
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
            }
        }

        contentItem: Label {
            objectName: "cheatText"
            text: "પરીક્ષા દરમિયાન અન્ય એપ ખોલવાની કે ફોન મિનિમાઇઝ કરવાની સખત મનાઈ છે!\n\nતમારી પરીક્ષા થોભાવી દેવામાં આવી છે."
            wrapMode: Text.Wrap
            font.pixelSize: 15
        }

        footer: Pane {
            Material.background: ColorCodes.none

            Button {
                id: resumeButton

                objectName: "resumeButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                font.capitalization: Font.MixedCase
                font.bold: true
                onClicked: {
                    cheatDialog.close();
                    screen.screenState.paused = false;
                }

                contentItem: Label {
                    text: "I Understand, Resume"
                    color: ColorCodes.white
                    font: resumeButton.font
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    implicitWidth: 88
                    implicitHeight: 40
                    radius: 8
                    color: resumeButton.down ? Qt.darker(ColorCodes.notAnswered, 1.2) : ColorCodes.notAnswered
                }
            }
        }
    }

    ZoomView {
        id: zoomView
    }
}
