import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quorval

// The root frame: the application window in the current theme, starting at MainScreen when a
// session is held and at AuthScreen otherwise. A theme change recolours it in place, so the
// open pages keep their state.
ApplicationWindow {
    id: window

    title: "Quorval Pyq"
    width: 1280
    height: 800
    minimumWidth: 760
    minimumHeight: 560
    visible: true
    color: ThemeNotifier.pageBackground

    Material.theme: ThemeNotifier.materialTheme
    Material.primary: ThemeNotifier.primary
    Material.accent: ThemeNotifier.primary
    Material.background: ThemeNotifier.pageBackground
    Material.foreground: ThemeNotifier.onBackground

    QuorvalAppState {
        id: appState
    }

    Component {
        id: authScreen

        AuthScreen {}
    }

    Component {
        id: mainScreen

        MainScreen {}
    }

    // Closing the window during a timed attempt asks the exam's exit question first.
    onClosing: close => {
        const exam = frame.stack.currentItem as CbtSimulatorScreen;
        if (exam && !exam.allowWindowClose(() => window.close()))
            close.accepted = false;
    }

    AppFrame {
        id: frame

        objectName: "appFrame"
        anchors.fill: parent
        initialPage: appState.startsSignedIn ? mainScreen : authScreen
    }
}
