/*
 * Keeps the system's fixed Japanese texts and hands them out by id. The UTF-8 array is the source;
 * the first request for a code page 932 text converts the whole array into a second table, and
 * later requests only index it. The lookup of a file error's cause picks an id by errno and goes
 * through the same table, so its texts are code page 932 too.
 */
#include "base/FixedTexts.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>

#include "base/Cp932.h"
#include "base/Text.h"

namespace tsumugi {
namespace {

// Matched to EFixedText by position alone, so a text is added, moved or removed in both places at
// once. One left out shifts all the texts after it and leaves a null pointer in the last entry,
// which the conversion cannot take; one too many does not compile. Equal texts under different
// ids, such as the one for kVarNameError and kItemVarNameError, each need their own entry.
constexpr std::array<const char*, static_cast<size_t>(EFixedText::kCount)> kUtf8 = {
    "メモリー不足にゃ",
    "変数の長さに問題がありますにゃ",
    "システムファイル:%s\\sysfile.savが見つかりません",
    "システムファイル:%s\\sysfile.savがsaveできませんでした",
    "ＭＳ ゴシック",
    "MMX機能が無いと判断されました\nこのマシンではプレイできないと思われます\nゲームを中止することをお勧めします",
    "警告",
    "%dbitカラー以上に設定してください",
    "画面サイズを%dx%d以上に設定してください",
    "二重起動はできません",
    "zrv標準プログラム",
    "システムグラフィックのファイル名が長すぎます:",
    "エラー名",
    "残り日数",
    "オプションオフ",
    "フルスクリーン処理に失敗しました",
    "ウィン化処理に失敗しました",
    "ロスト確認",
    "メモリー不足\nCWaveBuffer::CreateBuffer",
    "これ以上のスクリプトはありません",
    "サブルーチンコールが250段を超えました",
    "return without subエラー",
    "case以外発見",
    "case発見できずA",
    "case発見できずB",
    "変数でも数値でもにゃいのに・・・",
    "計算式が複雑すぎますにゃ",
    "計算式につかえないものがあります",
    "ポーランド演算スタックがへんです",
    "代入演算エラー(変数以外に代入しています)",
    "単項演算エラー(パラメータ不足)",
    "代入演算エラー(パラメータ不足)",
    "不当な演算子エラー1",
    "不当な演算子エラー2",
    "不当な演算子エラー3",
    "不当な演算子エラー4",
    "不当な演算子エラー5",
    "演算エラー(パラメータ不足)4",
    "演算エラー(パラメータ不足)5",
    "演算エラー(パラメータ不足)6",
    "存在しにゃいかつかえない演算子です",
    "spt\\scene.datがみつからにゃいよ",
    "\n%d年 %d月 %d日 %d:%d:%d\n",
    "これ以上、下のスクリプトはよべません",
    "シーン番号が変か、もしくは、コンパイルしたスクリプトが古いみたいですにゃ",
    "ＭＳ 明朝",
    "ユーザーフォントLOADエラー",
    "initに自動セーブデータが設定されていません:サブモード %d",
    "セーブデータを書き込めませんでした。前のセーブデータはそのまま残っています",
    "セーブデータを読み込めませんでした。ゲームはそのまま続きます",
    "#赤#猫#白　過去、それは単なる通過点の集まり・・・　#赤#猫",
    "―――――――――――――――――――――――",
    "#橙回想・・・・",
    "#水▲",
    "#水▼",
    "♪",
    "＊",
    "　",
    "―",
    "#足選択肢",
    "　　　　　　　　　　　　・",
    "制限時間オーバー",
    "%s:【%d】",
    "●",
    "コンフィグページ",
    "変数名エラー",
    "カード出現コントロールワーク",
    "カード許可コントロールワーク",
    "カードのせコントロールワーク",
    "主人公",
    "ななしの",
    "デバッグ情報",
    "確定文字列：",
    "変換文字列：",
    "入力文字列：",
    "ta_eff_snow.dwq 又は eff_snow.dwqが見つかりません",
    "ta_eff_saku.dwq 又は eff_saku.dwqが見つかりません",
    "遅れ：%d",
    "バックスクリプトモード：%d",
    "曲：%d %d",
    "%s【%s】%s",
    "エラー",
    "変数名エラー",
    "場所選択番号",
    "キャラ選択番号",
    "ゲーム内ポイント",
    "汎用選択番号",
    "汎用追加選択番号",
    "データ警告",
    "spt/scene.datとzuq/sceneVoice.xtxの登録人数が違います\n\nscene.dat=%d\nsceneVoice.xtx=%d",
    "spt/scene.datとzuq/sceneVoice.xtxの%d番目のキャラのシーン数が違います\n\nscene.dat=%d\nsceneVoice.xtx=%d",
    "チャートオープン情報",
    "チャートスロット番号",
    "ワークスロット番号",
    "ワークスロット番号２",
    "\n\nFunction動作しました\n\n",
    "\n\nExitGame動作しました\n",
    "ＳＡＶＥ：%d",
    "スロット%d（%d，%d）",
    "initに自動セーブデータが設定されていません:モード %d(%s)",
    "ＳＥＬＥＣＴＨＩＮＴ",
    "ＰＲＩＮＴＨＩＮＴ",
    "図鑑見たフラグ",
    "図鑑番号",
    "ムービー番号",
    "？？？",
    "音声ファイル(%s)がみつかりません。\nボイスキャラ番号=%d\nボイス番号%d",
    "ボイス制御変数(%s)がみつかりません。\nボイスキャラ番号=%d\nボイス番号%d",
    "%sを読み込めませんでした(%s)\nこのファイルには書き込まず、そのまま残します",
    "セーブフォルダ%sはゲームフォルダの外を指しています\nこのフォルダには何も保存しません",
    "%sは読み取り専用です\nこのファイルには書き込まず、そのまま残します",
    "%sの控えを%sとして残せませんでした(%s)\nこのファイルには書き込まず、そのまま残します",
    "通常のファイルではありません",
    "フォルダです",
    "アクセスが許可されていません",
    "入出力エラーが起きました",
    "ゲームフォルダの外へ通じるリンクの先にあります",
    "%sはゲームフォルダの外へ通じるリンクです",
    "ファイルが読み取り専用です",
    "ディスクの空きが足りません",
    "ディスクの使用量の上限を超えます",
    "ファイルが大きすぎます",
    "読み取り専用のディスクです",
    "たどれないリンクです",
    "ほかの名前（ハードリンク）を持つファイルです",
    "ファイルがありません",
    "途中にフォルダではないものがあります",
    "名前が長すぎます",
    "メモリーが足りません",
    "開いているファイルが多すぎます",
    "ファイルが使用中です",
    "システムのエラー番号%d",
    "書き込む先か内容がありません",
    "保存先のフォルダを開けませんでした",
    "前のファイルを置き換えられませんでした",
    "一時ファイルを作れませんでした",
    "書き込めませんでした",
    "書き出せませんでした",
    "ディスクに書き込めませんでした",
    "ファイルを閉じられませんでした",
    "前のファイルと差し替えられませんでした",
    "写す元のファイルを読めませんでした",
    "書き込むセーブスロットがありません",
};

const std::array<std::string, kUtf8.size()>& Table() {
  // A function-local static is built by the first caller while other threads wait, and the strings
  // then stay put until the program exits, so references to them can be kept. If memory runs out
  // during the build, the exception leaves the table unbuilt and the next call starts over.
  // PrepareOutOfMemoryBoxes asks for its texts at start, which, on a host with message boxes, gets
  // this allocation done before memory is short.
  static const std::array<std::string, kUtf8.size()> table = [] {
    std::array<std::string, kUtf8.size()> t;
    for (size_t i = 0; i < kUtf8.size(); ++i) {
      // The strict conversion is used, so a character that code page 932 lacks is caught here
      // instead of turning into '?'. It also gives nullopt when iconv cannot open its converter,
      // in which case the loop stops at entry 0.
      auto converted = Utf8ToCp932(kUtf8[i]);
      if (!converted) {
        // A fixed text the converter cannot take is a build fault, not a runtime case.
        std::fprintf(stderr, "fixed text %zu does not convert to code page 932\n", i);
        std::abort();
      }
      t[i] = *converted;
    }
    return t;
  }();
  return table;
}

}  // namespace

// The id is not range-checked: kCount is the array's size, not a text, and must not be passed.
const std::string& FixedText(EFixedText id) { return Table()[static_cast<size_t>(id)]; }

// Reads the source array directly, so it neither converts nor allocates.
const char* FixedTextUtf8(EFixedText id) { return kUtf8[static_cast<size_t>(id)]; }

std::string FileErrorCause(int error) {
  // These texts are returned as they stand, so only ones without a placeholder belong here;
  // kCauseLinkLeadsOutside, with its "%s", has to be filled in by whoever uses it. Several errnos
  // may share a text, as EACCES and EPERM do.
  static constexpr struct {
    int error;
    EFixedText cause;
  } kCauses[] = {
      {EINVAL, EFixedText::kCauseNotRegularFile}, {EISDIR, EFixedText::kCauseFolder},
      {EACCES, EFixedText::kCauseNoPermission},   {EPERM, EFixedText::kCauseNoPermission},
      {EIO, EFixedText::kCauseIoError},           {EXDEV, EFixedText::kCauseLeadsOutside},
      {ENOSPC, EFixedText::kCauseDiskFull},       {EDQUOT, EFixedText::kCauseQuota},
      {EFBIG, EFixedText::kCauseFileTooLarge},    {EROFS, EFixedText::kCauseReadOnlyDisk},
      {ELOOP, EFixedText::kCauseLinkLoop},        {EMLINK, EFixedText::kCauseOtherNames},
      {ENOENT, EFixedText::kCauseNoFile},         {ENOTDIR, EFixedText::kCauseNotFolder},
      {ENAMETOOLONG, EFixedText::kCauseNameTooLong}, {ENOMEM, EFixedText::kCauseOutOfMemory},
      {EMFILE, EFixedText::kCauseTooManyFiles},   {ENFILE, EFixedText::kCauseTooManyFiles},
      {EBUSY, EFixedText::kCauseBusy},            {ETXTBSY, EFixedText::kCauseBusy},
  };
  for (const auto& c : kCauses) {
    if (c.error == error) return FixedText(c.cause);
  }
  // Any errno not in the list, 0 included, ends here with its number put in place of "%d", so the
  // caller gets a text for every value.
  return FormatNumbers(FixedText(EFixedText::kCauseOther), {error});
}

}  // namespace tsumugi
