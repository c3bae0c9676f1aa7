// A text of 2,000,000 characters pasted onto a board: the paste itself, the first paint of the
// board after it (the card's text laid out anew) and a later paint (its layout kept), for a
// plain text from another program and for a styled text with a run per character, and the
// paste of HTML alone; then the keys of the in-place editor open on that card. A frame at
// 60 Hz is 16.7 ms. Where "lines" is 1 the plain text is of many short paragraphs (about
// 70,000), as a pasted list or log is.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.
#include "benchshell.h"
#include "board/board.h"
#include "board/widgets/boardcanvas.h"
#include "board/widgets/containerboard.h"
#include "common/docprefs.h"
#include "common/preffolder.h"
#include "common/userinteraction.h"
#include "common/widgets/verticaltextarea.h"
#include "document/archive/attributedarchive.h"
#include "document/undo/undofolder.h"
#include "document/undo/undojournal.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <thread>
#include <vector>

using namespace pinloft;

namespace {

constexpr qsizetype kLength = 2000000;

// The long text: one paragraph, or with lines a paragraph of about five words every 25
// characters.
QString longText(bool lines = false)
{
    QString text;
    text.reserve(kLength);
    const QString words = lines ? QStringLiteral("長い 文章の 一部 and some\nlatin words, 日本語 text\n")
                                : QStringLiteral("長い文章の一部 and some latin words, ");
    while (text.size() < kLength)
        text += words;
    text.truncate(kLength);
    return text;
}

// The same text with every character a run of its own (alternating two sizes).
QByteArray styledArchive(const QString &text)
{
    AttributedString styled;
    QTextCharFormat a, b;
    setCharFontSize(a, 12);
    setCharFontSize(b, 13);
    for (qsizetype i = 0; i < text.size(); ++i)
        styled.append(text.mid(i, 1), i % 2 ? b : a);
    return EncodeNSData(styled, 0);
}

// The long text and its styled archive, made once on first use: a benchmark that pastes it
// asks for it before its timing starts.
struct StyledPaste {
    QString text = longText();
    QByteArray archive = styledArchive(text);
};
const StyledPaste &styledPaste()
{
    static const StyledPaste paste;
    return paste;
}

struct PasteBoard {
    BenchShell shell;
    ContainerBoard pane{shell};
    QImage target{1400, 900, QImage::Format_ARGB32_Premultiplied};

    PasteBoard()
    {
        pane.resize(1400, 900);
        pane.board().setOpening({.title = QStringLiteral("bench")});
        pane.board().InitApp();
        // A styled document in the usual font size, as a new document has.
        pane.board().page().pPref[docpref::FontSize] = 12;
        pane.board().page().pPref[docpref::Styled] = 1;
        pane.documentResized();
    }
    void paint(qint64 phase)
    {
        pane.requestPaint(phase);
        QPainter g(&target);
        pane.canvas()->paintCanvas(g);
    }
    // A new card holding the text, as a paste makes it; a plain one of many paragraphs when
    // lines.
    void paste(bool styled, bool lines = false)
    {
        Board &b = pane.board();
        if (!styled) {
            auto *data = new QMimeData;
            data->setText(longText(lines));
            QGuiApplication::clipboard()->setMimeData(data);
            b.clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste"));
            return;
        }
        const StyledPaste &input = styledPaste();
        UndoItemMake v;
        v.itemkind = QStringLiteral("text");
        v.x = 20, v.y = 20, v.w = 300, v.h = 200;
        v.frame = 1;
        v.bkclr = 0xFFFFFF;
        v.st = input.text;
        v.attr = input.archive;
        b.objects().MakeItem(v, true);
    }
};

// Reading the styled text back from its archive: whole, and only the head a 300×200 box shows.
void BM_DecodeStyled(benchmark::State &state)
{
    static const QByteArray archive = styledArchive(longText());
    const qsizetype limit = state.range(0) ? (200 + 2) * (300 + 2) : kLength;
    for (auto _ : state)
        benchmark::DoNotOptimize(attributedHeadFromArchive(archive, limit));
}
BENCHMARK(BM_DecodeStyled)->Arg(0)->Arg(1)->ArgName("head")->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain text of one paragraph or of many lines, and the styled text.
void BM_Paste(benchmark::State &state)
{
    PasteBoard b;
    const bool styled = state.range(0) != 0;
    const bool lines = state.range(1) != 0;
    if (styled)
        styledPaste();
    for (auto _ : state)
        b.paste(styled, lines);
}
BENCHMARK(BM_Paste)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ArgNames({"styled", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// HTML alone on the clipboard, as a browser may offer a page: a span per character (count
// characters), or paragraphs of plain text with a little markup (count characters of text in
// all; past the paste limit the paste is refused). The paste from the menu command until the
// card is made or refused; "held" is the part of it the interface thread spent outside work
// handed to a worker, in milliseconds.
QString spansHtml(qsizetype count)
{
    QString html;
    html.reserve(count * 14);
    const QString text = longText();
    for (qsizetype i = 0; i < count; ++i)
        html += QStringLiteral("<span>") + text[i % text.size()] + QStringLiteral("</span>");
    return html;
}

QString paragraphsHtml(qsizetype count)
{
    QString html;
    const QString text = longText().left(400);
    while (html.size() < count * 11 / 10)
        html += QStringLiteral("<p style=\"margin:0\">") + text + QStringLiteral(" <b>bold</b> &amp; more</p>\n");
    return html;
}

class TimedWork : public UserInteraction
{
public:
    void beep() override {}
    CautionAnswer caution(const CautionBox &) override { return {}; }
    ColourAnswer chooseColour(const ColourRequest &) override { return {}; }
    bool runLongTask(const ProgressRequest &request, const LongTask &work) override
    {
        const auto start = std::chrono::steady_clock::now();
        const bool finished = UserInteraction::runLongTask(request, work);
        worked += std::chrono::steady_clock::now() - start;
        return finished;
    }
    std::chrono::steady_clock::duration worked{};
};

void BM_PasteHtmlOnly(benchmark::State &state)
{
    PasteBoard b;
    const qsizetype count = state.range(1);
    const QString html = state.range(0) == 0 ? spansHtml(count) : paragraphsHtml(count);
    auto timed = std::make_unique<TimedWork>();
    TimedWork &work = *timed;
    setUserInteraction(std::move(timed));
    std::vector<double> held;
    for (auto _ : state) {
        state.PauseTiming();
        auto *data = new QMimeData;
        data->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(data);
        work.worked = {};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        b.pane.board().clipboard().ActionMenuBoardFnc(QStringLiteral("EditPaste"));
        held.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start - work.worked)
                           .count());
    }
    std::sort(held.begin(), held.end());
    state.counters["held"] = held[held.size() / 2];
    state.counters["htmlMB"] = double(html.size()) / (1 << 20);
}
BENCHMARK(BM_PasteHtmlOnly)
    ->Args({0, 200000})
    ->Args({0, 2000000})
    ->Args({1, 2000000})
    ->Args({1, 20000000})
    ->ArgNames({"paragraphs", "chars"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first paint after the paste: the new card's text is laid out.
void BM_FirstPaintAfterPaste(benchmark::State &state)
{
    PasteBoard b;
    for (auto _ : state) {
        state.PauseTiming();
        b.paste(state.range(0) != 0);
        state.ResumeTiming();
        b.paint(BoardCanvas::NormalRepaint);
    }
}
BENCHMARK(BM_FirstPaintAfterPaste)->Arg(0)->Arg(1)->ArgName("styled")->Unit(benchmark::kMillisecond)->Iterations(5);

// Later paints of the same board: the layout is kept.
void BM_RepaintAfterPaste(benchmark::State &state)
{
    PasteBoard b;
    b.paste(state.range(0) != 0);
    b.paint(BoardCanvas::NormalRepaint);
    for (auto _ : state)
        b.paint(BoardCanvas::NormalRepaint);
}
BENCHMARK(BM_RepaintAfterPaste)->Arg(0)->Arg(1)->ArgName("styled")->Unit(benchmark::kMillisecond);

// One character typed into the in-place editor open on the long card, at the text's start or
// its end, as the editor takes it (the change journalled) and the board's next paint.
void BM_TypeIntoLongCard(benchmark::State &state)
{
    PasteBoard b;
    b.paste(state.range(0) != 0);
    Board &board = b.pane.board();
    board.editor().openEditorOnItem(board.page().pCIcnt, true);
    // The editor fully open: its text and the copy for recording changes in place.
    board.editor().finishEditorText();
    b.paint(BoardCanvas::NormalRepaint);
    QTextCursor cursor(&b.pane.editorDocument());
    if (state.range(1))
        cursor.movePosition(QTextCursor::End);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        QCoreApplication::processEvents();
        b.paint(BoardCanvas::FullPaint);
    }
}
BENCHMARK(BM_TypeIntoLongCard)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"styled", "atEnd"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Opening the in-place editor on the long card, and when typed also a key typed at once.
// The texts of a long card are made on a worker while the window answers: besides the
// opening call (the time measured, with the events it leaves), the longest stretch the
// interface thread spends at once until the editor has its text (longest_ms, the key typed
// meanwhile included) and the time until then (ready_ms). A typed key is kept until the text
// is in place, then typed into it.
using Clock = std::chrono::steady_clock;

// Handles events until the editor has its text, from start, when the interface thread took
// the step's call and the events it left: keeps the longest stretch the thread spent at once
// (that first one included) and the time until the text was in place.
void untilReady(VerticalTextArea &editor, Clock::time_point start, std::vector<double> &longest,
                std::vector<double> &ready)
{
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    Clock::duration stretch = Clock::now() - start;
    while (editor.holdingInput()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Clock::time_point at = Clock::now();
        QCoreApplication::processEvents();
        stretch = std::max(stretch, Clock::now() - at);
    }
    ready.push_back(ms(Clock::now() - start));
    longest.push_back(ms(stretch));
}

void medianCounters(benchmark::State &state, std::vector<double> &longest, std::vector<double> &ready)
{
    for (const auto &[name, times] : {std::pair("longest_ms", &longest), std::pair("ready_ms", &ready)}) {
        std::sort(times->begin(), times->end());
        state.counters[name] = (*times)[times->size() / 2];
    }
}

void openEditorRounds(benchmark::State &state, bool typed)
{
    PasteBoard b;
    b.paste(state.range(0) != 0);
    Board &board = b.pane.board();
    VerticalTextArea &editor = *b.pane.EditField1();
    std::vector<double> longest, ready;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        board.editor().openEditorOnItem(board.page().pCIcnt, true);
        if (typed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&editor, &key);
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        untilReady(editor, start, longest, ready);
        board.editor().EditFieldDisable();
        state.ResumeTiming();
    }
    medianCounters(state, longest, ready);
}

void BM_OpenEditorOnLongCard(benchmark::State &state)
{
    openEditorRounds(state, false);
}
BENCHMARK(BM_OpenEditorOnLongCard)->Arg(0)->Arg(1)->ArgName("styled")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenEditorThenType(benchmark::State &state)
{
    openEditorRounds(state, true);
}
BENCHMARK(BM_OpenEditorThenType)->Arg(0)->Arg(1)->ArgName("styled")->Unit(benchmark::kMillisecond)->Iterations(5);

// The editor opened on the long card with its text in place, and one key typed when typed.
void openEditor(PasteBoard &b, bool typed)
{
    Board &board = b.pane.board();
    board.editor().openEditorOnItem(board.page().pCIcnt, true);
    QCoreApplication::processEvents();
    board.editor().finishEditorText();
    if (!typed)
        return;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(b.pane.EditField1(), &key);
}

// The text of many lines pasted into the editor open on a card of one word, made on a worker
// or ("apart" 0) inserted by the editor itself as short pastes are: the key with the events
// it leaves (the time measured), the longest stretch the interface thread spends at
// once until the editor has the pasted text (longest_ms) and the time until then (ready_ms).
void BM_PasteIntoEditor(benchmark::State &state)
{
    PasteBoard b;
    Board &board = b.pane.board();
    UndoItemMake v;
    v.itemkind = QStringLiteral("text");
    v.x = 20, v.y = 20, v.w = 300, v.h = 200;
    v.frame = 1;
    v.bkclr = 0xFFFFFF;
    v.st = QStringLiteral("カード");
    board.objects().MakeItem(v, true);
    auto *data = new QMimeData;
    data->setText(longText(true));
    QGuiApplication::clipboard()->setMimeData(data);
    VerticalTextArea &editor = *b.pane.EditField1();
    if (state.range(0) == 0) {
        EditorState &ed = board.editor().state();
        ed.pasteApartFrom = ed.replaceApartFrom = std::numeric_limits<qsizetype>::max();
    }
    std::vector<double> longest, ready;
    for (auto _ : state) {
        state.PauseTiming();
        board.editor().openEditorOnItem(board.page().pCIcnt, true);
        QCoreApplication::processEvents();
        board.editor().finishEditorText();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(&editor, &key);
        QCoreApplication::processEvents();
        state.PauseTiming();
        untilReady(editor, start, longest, ready);
        board.editor().EditFieldDisable();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    medianCounters(state, longest, ready);
}
BENCHMARK(BM_PasteIntoEditor)->Arg(0)->Arg(1)->ArgName("apart")->Unit(benchmark::kMillisecond)->Iterations(7);

// Closing the editor: without a change the text is compared with the card's; after one key
// typed the card takes the edited text, one undo step, written whole before the close returns.
void closeEditorRounds(benchmark::State &state, bool typed)
{
    PasteBoard b;
    b.paste(state.range(0) != 0, state.range(1) != 0);
    Board &board = b.pane.board();
    for (auto _ : state) {
        state.PauseTiming();
        openEditor(b, typed);
        state.ResumeTiming();
        board.editor().EditFieldDone();
        board.editor().EditFieldDisable();
    }
}

// The plain and the styled text of few paragraphs, and the plain text of many.
void closeCases(benchmark::internal::Benchmark *b)
{
    b->Args({0, 0})->Args({1, 0})->Args({0, 1})->ArgNames({"styled", "lines"});
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

void BM_CloseEditorUnchanged(benchmark::State &state)
{
    closeEditorRounds(state, false);
}
BENCHMARK(BM_CloseEditorUnchanged)->Apply(closeCases);

void BM_CloseEditorChanged(benchmark::State &state)
{
    closeEditorRounds(state, true);
}
BENCHMARK(BM_CloseEditorChanged)->Apply(closeCases);

// Undoing a commit of the long card and doing it again, from the Edit menu: the editor opens
// again on the text as typed, the card keeps the text before; then the card takes it again.
// The editor's texts are made on a worker: the time is of the two commands with the events
// they leave, longest_ms and ready_ms as for opening the editor, over both. The text is one
// paragraph, or with lines one of about 80,000.
void BM_UndoRedoCommit(benchmark::State &state)
{
    PasteBoard b;
    b.paste(state.range(0) != 0, state.range(1) != 0);
    Board &board = b.pane.board();
    openEditor(b, true);
    board.editor().EditFieldDone();
    board.editor().EditFieldDisable();
    VerticalTextArea &editor = *b.pane.EditField1();
    std::vector<double> longest, ready;
    for (auto _ : state) {
        for (const QString command : {QStringLiteral("EditUndo"), QStringLiteral("EditRedo")}) {
            const Clock::time_point start = Clock::now();
            board.run(command);
            QCoreApplication::processEvents();
            state.PauseTiming();
            untilReady(editor, start, longest, ready);
            state.ResumeTiming();
        }
    }
    medianCounters(state, longest, ready);
}
BENCHMARK(BM_UndoRedoCommit)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"styled", "lines"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// Keys pressed in the editor open on the long card with the caret at the text's start (where
// a plain text opens), in its middle or at its end (where a styled text opens): each as the
// editor takes it from press to release (the change journalled),
// and the editor's paint. Every key but Backspace follows a change of the text, as when
// typing, since that is when Qt's cursors would take the paragraph's layout anew.
void BM_KeysInLongCard(benchmark::State &state)
{
    PasteBoard b;
    b.paste(state.range(0) != 0);
    Board &board = b.pane.board();
    board.editor().openEditorOnItem(board.page().pCIcnt, true);
    board.editor().finishEditorText();
    VerticalTextArea &editor = *b.pane.EditField1();
    {
        QTextCursor caret = editor.textCursor();
        const int end = editor.document()->characterCount() - 1;
        caret.setPosition(state.range(1) == 0 ? 0 : state.range(1) == 1 ? end / 2 : end);
        editor.setTextCursor(caret);
    }
    QCoreApplication::processEvents();
    QImage picture(editor.size(), QImage::Format_ARGB32_Premultiplied);
    const auto press = [&](int key, const QString &text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &up);
        QCoreApplication::processEvents();
    };
    std::map<std::string, std::vector<double>> ms;
    const auto timed = [&](const char *name, const auto &what) {
        const auto start = std::chrono::steady_clock::now();
        what();
        ms[name].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    for (auto _ : state) {
        timed("letter", [&] { press(Qt::Key_X, QStringLiteral("x")); });
        timed("backspace", [&] { press(Qt::Key_Backspace); });
        for (const auto &[name, key] : {std::pair("left", Qt::Key_Left), std::pair("right", Qt::Key_Right),
                                        std::pair("up", Qt::Key_Up), std::pair("down", Qt::Key_Down)}) {
            press(Qt::Key_X, QStringLiteral("x"));
            timed(name, [&] { press(key); });
        }
        press(Qt::Key_X, QStringLiteral("x"));
        timed("paint", [&] { editor.render(&picture); });
    }
    for (auto &[name, times] : ms) {
        std::sort(times.begin(), times.end());
        state.counters[name] = times[times.size() / 2];
        state.counters[name + "_max"] = times.back();
    }
}
BENCHMARK(BM_KeysInLongCard)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"styled", "caret"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

} // namespace

int main(int argc, char **argv)
{
    return runBoardBenchmarks(argc, argv);
}
