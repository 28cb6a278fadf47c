package game.lifecycle;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;

// An activity as a newer app has it: the natives with nativeSetting, the game's callbacks, which
// only remember each call, and the log method every log line of the library reaches.
public final class LifecycleActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> logs = new ArrayList<>();

    private LifecycleActivity() {}

    public static native boolean nativeSetting(String name, String value);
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

    // As an app would hand it to android.util.Log.println(priority, tag, text).
    public static synchronized void log(int priority, String tag, String text) {
        String line = priority + " " + tag + ": " + text;
        logs.add(line);
        System.out.println("log " + line);
    }

    public static synchronized void loadAd(int kind) {
        calls.add("loadAd " + kind);
    }

    public static synchronized void showAd(int kind) {
        calls.add("showAd " + kind);
    }

    public static synchronized void hideAd(int kind) {
        calls.add("hideAd " + kind);
    }

    public static synchronized String getUniqueID() {
        calls.add("getUniqueID");
        return "lifecycle-device";
    }

    public static synchronized void openURL(String url) {
        calls.add("openURL " + url);
    }

    public static synchronized void webViewLoadURL(String url) {
        calls.add("webViewLoadURL " + url);
    }

    public static synchronized void webViewSetRect(int x, int y, int width, int height) {
        calls.add("webViewSetRect " + x + " " + y + " " + width + " " + height);
    }

    public static synchronized void webViewHide() {
        calls.add("webViewHide");
    }

    // Read and forgotten.
    public static synchronized List<String> takeCalls() {
        List<String> all = new ArrayList<>(calls);
        calls.clear();
        return all;
    }

    public static synchronized List<String> takeLogs() {
        List<String> all = new ArrayList<>(logs);
        logs.clear();
        return all;
    }
}
