package game.phone;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.List;

// The host class of the sound check: every native method libgame.so registers, and the sound
// methods the game calls back, which remember each call with the frame it came in. No ad or
// link methods: those calls find nothing and do nothing.
public final class SoundActivity {
    private static final List<String> calls = new ArrayList<>();
    // The frame under way, counted from 1; what comes during nativeStart is frame 0, and what
    // comes between frames carries the last one's number.
    static int frame;

    private SoundActivity() {}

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

    private static void record(String call) {
        calls.add(frame + " " + call);
    }

    public static void musicPlay(String path, boolean loop) {
        record("musicPlay " + path + " " + loop);
    }

    public static void musicStop() {
        record("musicStop");
    }

    public static void musicVolume(float volume) {
        record("musicVolume " + volume);
    }

    public static void musicPause() {
        record("musicPause");
    }

    public static void musicResume() {
        record("musicResume");
    }

    public static void effectPlay(int id, String path, boolean loop, float pitch, float pan,
                                  float gain) {
        record("effectPlay " + id + " " + path + " " + loop + " " + pitch + " " + pan + " " + gain);
    }

    public static void effectStop(int id) {
        record("effectStop " + id);
    }

    public static void effectPause(int id) {
        record("effectPause " + id);
    }

    public static void effectResume(int id) {
        record("effectResume " + id);
    }

    public static void effectStopAll() {
        record("effectStopAll");
    }

    public static void effectPauseAll() {
        record("effectPauseAll");
    }

    public static void effectResumeAll() {
        record("effectResumeAll");
    }

    // Every call since the last take ("FRAME method args"), oldest first.
    public static List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
