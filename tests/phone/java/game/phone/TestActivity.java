package game.phone;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;

// Stands in for the phone app's activity class: the native methods libgame.so registers on it,
// and the static methods the game calls back, which only remember each call in order.
public final class TestActivity {
    private static final List<String> calls = new ArrayList<>();

    private TestActivity() {}

    public static native boolean nativeStart(String writableDir, String contentRoot);
    public static native void nativeSurfaceSize(int width, int height);
    public static native int nativeFrame(double seconds);
    public static native ByteBuffer nativePicture();
    public static native void nativeTouchBegan(int pointer, float x, float y);
    public static native void nativeTouchMoved(int pointer, float x, float y);
    public static native void nativeTouchEnded(int pointer, float x, float y);
    public static native void nativeTouchCancelled(int pointer, float x, float y);
    public static native void nativeBackKey();
    public static native void nativeAcceleration(double x, double y, double z, double timestamp);
    public static native void nativeEnterBackground();
    public static native void nativeEnterForeground();
    public static native void nativeStop();
    public static native String nativeRunningScene();
    public static native int nativeScenesEntered();
    public static native String nativeStoredValue(String key);

    public static void loadAd(int kind) {
        calls.add("loadAd " + kind);
    }

    public static void showAd(int kind) {
        calls.add("showAd " + kind);
    }

    public static void hideAd(int kind) {
        calls.add("hideAd " + kind);
    }

    public static String getUniqueID() {
        calls.add("getUniqueID ");
        return "phone-test-device";
    }

    public static void openURL(String url) {
        calls.add("openURL " + url);
    }

    public static void webViewLoadURL(String url) {
        calls.add("webViewLoadURL " + url);
    }

    public static void webViewSetRect(int x, int y, int width, int height) {
        calls.add("webViewSetRect " + x + " " + y + " " + width + " " + height);
    }

    public static void webViewHide() {
        calls.add("webViewHide");
    }

    // Every call so far ("method arg"), oldest first.
    public static List<String> calls() {
        return new ArrayList<>(calls);
    }
}
