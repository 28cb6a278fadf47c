package game.host;

// An activity with the phone's sound methods only: it remembers every call with its arguments,
// in order, so the sound backend's calls can be checked from the test.
public final class SoundProbe {
    private static final StringBuilder calls = new StringBuilder();

    private SoundProbe() {}

    public static void musicPlay(String path, boolean loop) {
        record("musicPlay(" + path + "," + loop + ")");
    }

    public static void musicStop() {
        record("musicStop()");
    }

    public static void musicPause() {
        record("musicPause()");
    }

    public static void musicResume() {
        record("musicResume()");
    }

    public static void musicVolume(float volume) {
        record("musicVolume(" + volume + ")");
    }

    public static void effectPlay(int id, String path, boolean loop, float pitch, float pan,
                                  float gain) {
        record("effectPlay(" + id + "," + path + "," + loop + "," + pitch + "," + pan + "," + gain
               + ")");
    }

    public static void effectStop(int id) {
        record("effectStop(" + id + ")");
    }

    public static void effectPause(int id) {
        record("effectPause(" + id + ")");
    }

    public static void effectResume(int id) {
        record("effectResume(" + id + ")");
    }

    public static void effectStopAll() {
        record("effectStopAll()");
    }

    public static void effectPauseAll() {
        record("effectPauseAll()");
    }

    public static void effectResumeAll() {
        record("effectResumeAll()");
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
