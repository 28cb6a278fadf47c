package game.phone;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

// The phone's sound in a plain VM: plays the built-in player's recorded play-through through
// libgame.so (a surface of the design size, so touches land on the same points) and checks that
// every audio event of the headless host's report on the same script reached the host class as
// a call, in order, in the same frame, with the same arguments; then that the background holds
// the sound and the foreground gives it back.
//
//   java -Xcheck:jni -cp CLASSES game.phone.PhoneSoundCheck LIB CONTENT DATA SCRIPT EVENTS
//
// EVENTS holds the report's audio events, one a line: "T OP PATH FILE LOOP ID VALUE PITCH PAN
// GAIN", "-" for a field the event has not. The exit status is 0 when every check held.
public final class PhoneSoundCheck {
    private static final double FRAME = 1.0 / 30;
    private int failures;

    private PhoneSoundCheck() {}

    public static void main(String[] args) throws IOException {
        if (args.length != 5) {
            System.err.println("usage: PhoneSoundCheck LIB CONTENT DATA SCRIPT EVENTS");
            System.exit(2);
        }
        System.load(args[0]);
        PhoneSoundCheck check = new PhoneSoundCheck();
        check.run(args[1], args[2], Path.of(args[3]), Path.of(args[4]));
        System.out.println("phone sound check: " + check.failures + " failure(s)");
        if (check.failures > 0) System.exit(1);
    }

    private void expect(boolean ok, String what) {
        if (ok) return;
        ++failures;
        System.out.println("FAILED: " + what);
    }

    private void run(String content, String data, Path script, Path events) throws IOException {
        SoundActivity.nativeSurfaceSize(960, 640);
        expect(SoundActivity.nativeStart(data, content), "the game starts");
        for (String line : Files.readAllLines(script, StandardCharsets.UTF_8)) play(line.trim());
        List<String> calls = SoundActivity.takeCalls();
        // Attaching the sound hands it the engine's volume before the game has asked anything.
        expect(!calls.isEmpty() && calls.get(0).equals("0 musicVolume 1.0"),
               "the first call sets the volume at the start: " + (calls.isEmpty() ? "none" : calls.get(0)));
        if (!calls.isEmpty()) calls.remove(0);
        compare(calls, expectedCalls(events));
        backgroundAndBack();
        SoundActivity.nativeStop();
    }

    // The headless host's clock stands at n frames' time during its nth frame, so a call made
    // in that frame carries n.
    private void frame() {
        ++SoundActivity.frame;
        int status = SoundActivity.nativeFrame(FRAME);
        expect(status == -1, "the game keeps running (frame answered " + status + ")");
    }

    // The commands a recording holds; anything else is a failure, not a skip.
    private void play(String line) {
        if (line.isEmpty() || line.startsWith("#")) return;
        String[] w = line.split("\\s+");
        float x = w.length > 2 ? Float.parseFloat(w[1]) : 0;
        float y = w.length > 2 ? 640 - Float.parseFloat(w[2]) : 0;
        switch (w[0]) {
            case "wait":
                for (long i = Math.round(Double.parseDouble(w[1]) / FRAME); i > 0; --i) frame();
                return;
            case "down":
                SoundActivity.nativeTouchBegan(0, x, y);
                break;
            case "move":
                SoundActivity.nativeTouchMoved(0, x, y);
                break;
            case "up":
                SoundActivity.nativeTouchEnded(0, x, y);
                break;
            case "cancel":
                SoundActivity.nativeTouchCancelled(0, x, y);
                break;
            case "key":
                expect(w[1].equals("back"), "only the back key is played: " + line);
                SoundActivity.nativeBackKey();
                break;
            case "seed":
                // The seed of the gate's questions: the parental gate is off in this run, so
                // the game draws nothing from it.
                return;
            default:
                expect(false, "a command of a recording: " + line);
                return;
        }
        frame();
    }

    private static String number(String text) {
        return String.valueOf(Float.parseFloat(text));
    }

    // Each event as the call the host class should have had, in the frame it happened.
    private static List<String> expectedCalls(Path events) throws IOException {
        List<String> calls = new ArrayList<>();
        for (String line : Files.readAllLines(events, StandardCharsets.UTF_8)) {
            if (line.isEmpty()) continue;
            String[] f = line.split(" ");
            String op = f[1], file = f[3], loop = f[4], id = f[5];
            String call;
            switch (op) {
                case "playMusic": call = "musicPlay " + file + " " + loop; break;
                case "stopMusic": call = "musicStop"; break;
                case "musicVolume": call = "musicVolume " + number(f[6]); break;
                case "pauseMusic": call = "musicPause"; break;
                case "resumeMusic": call = "musicResume"; break;
                case "playEffect":
                    call = "effectPlay " + id + " " + file + " " + loop + " " + number(f[7]) + " "
                            + number(f[8]) + " " + number(f[9]);
                    break;
                case "stopEffect": call = "effectStop " + id; break;
                case "pauseEffect": call = "effectPause " + id; break;
                case "resumeEffect": call = "effectResume " + id; break;
                case "stopAllEffects": call = "effectStopAll"; break;
                case "pauseAllEffects": call = "effectPauseAll"; break;
                case "resumeAllEffects": call = "effectResumeAll"; break;
                default: call = "unknown " + op;
            }
            calls.add(Math.round(Double.parseDouble(f[0]) / FRAME) + " " + call);
        }
        return calls;
    }

    private void compare(List<String> calls, List<String> expected) {
        expect(expected.size() > 200, "the play-through made its sounds (" + expected.size() + ")");
        int n = Math.min(calls.size(), expected.size());
        int first = 0;
        while (first < n && calls.get(first).equals(expected.get(first))) ++first;
        expect(first == n && calls.size() == expected.size(),
               calls.size() + " calls for " + expected.size() + " events; the first to differ, #"
                       + first + ": " + (first < calls.size() ? calls.get(first) : "none")
                       + " against " + (first < expected.size() ? expected.get(first) : "none"));
        System.out.println(calls.size() + " sound calls, as the headless report's events");
    }

    private void backgroundAndBack() {
        int at = SoundActivity.frame;
        SoundActivity.nativeEnterBackground();
        SoundActivity.nativeEnterBackground();
        for (int i = 0; i < 30; ++i) frame();
        List<String> away = SoundActivity.takeCalls();
        expect(away.equals(List.of(at + " musicPause", at + " effectPauseAll")),
               "the background holds the music and the effects, once: " + away);
        SoundActivity.nativeEnterForeground();
        SoundActivity.nativeEnterForeground();
        List<String> back = SoundActivity.takeCalls();
        at = SoundActivity.frame;
        expect(back.equals(List.of(at + " musicResume", at + " effectResumeAll")),
               "the foreground gives them back, once: " + back);
    }
}
