package game.host;

// Stands in for the phone's activity: it answers like one and remembers every call, in order, so
// the native side's calls can be checked from the test.
public final class ProbeActivity {
    private static final StringBuilder calls = new StringBuilder();

    private ProbeActivity() {}

    public static void loadAd(int kind) {
        record("loadAd(" + kind + ")");
    }

    public static void showAd(int kind) {
        record("showAd(" + kind + ")");
    }

    public static void hideAd(int kind) {
        record("hideAd(" + kind + ")");
    }

    public static String getUniqueID() {
        record("getUniqueID()");
        return "probe-device-7";
    }

    public static void openURL(String url) {
        record("openURL(" + url + ")");
    }

    public static void webViewLoadURL(String url) {
        record("webViewLoadURL(" + url + ")");
    }

    public static void webViewSetRect(int x, int y, int width, int height) {
        record("webViewSetRect(" + x + "," + y + "," + width + "," + height + ")");
    }

    public static void webViewHide() {
        record("webViewHide()");
    }

    // Read and forgotten by the test.
    public static String takeCalls() {
        String all = calls.toString();
        calls.setLength(0);
        return all;
    }

    private static void record(String call) {
        if (calls.length() > 0) calls.append(' ');
        calls.append(call);
    }
}
