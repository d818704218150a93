/*
 * Checks the batch alignment and the format conversion routines on real files in a temporary
 * folder, with reports that record every file line, progress step, status and handed-over folder.
 * The fixture makes the `program` working folder first. It builds input folders filled with the
 * same bytes, then runs a batch and returns its report, so each test can compare what was shown
 * with what landed on disk. The tests cover a repeated run over one folder, refused and failed
 * files, missing tools, unusable input and output folders, and conversion into each checked
 * format.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/folder_entries.h"
#include "support/recording_report.h"
#include "support/temp_dir.h"
#include "tools/align_format_routines.h"
#include "tools/aligner_fixtures.h"

namespace tulvarine {
namespace {

namespace fs = std::filesystem;

// Keeps the file list as the batch shows it; every later per-file result overwrites its entry in
// place, and each folder passed on to conversion is appended.
struct RecordingBatch : testing::RecordingReport<BatchAlignmentReport> {
    void ShowFiles(const TextArray& names) override { lines = names; }
    // `at()` throws for an index outside the list last shown, so a routine that updates a line it
    // never listed fails the test rather than writing out of range.
    void SetFileLine(std::size_t index, const std::string& text) override { lines.at(index) = text; }
    void HandOver(const std::string& folder) override { handedOver.push_back(folder); }
    TextArray lines, handedOver;
};

// Collects the conversion's per-file lines in the order they are sent.
struct RecordingConversion : testing::RecordingReport<FormatConversionReport> {
    void AddLine(const std::string& text) override { lines.push_back(text); }
    TextArray lines;
};

class AlignFormatRoutines : public ::testing::Test {
protected:
    AlignFormatRoutines() { fs::create_directory(dir.Path("program")); }  // the tools' working folder
    // Creates the folder with any missing parents and writes every listed file with the same
    // bytes, which are a DNA FASTA text unless given. It returns the full path, and with no files
    // it leaves an empty folder.
    std::string Folder(const std::string& name, const TextArray& files = {}, const char* bytes = testing::kDnaFasta) {
        fs::create_directories(dir.Path(name));
        for (const std::string& file : files) dir.Write(name + "/" + file, bytes);
        return dir.Path(name);
    }
    // Runs the batch to its end on the calling thread and returns the report by value, so a test
    // reads all it recorded afterwards.
    RecordingBatch Batch(const std::string& folder, Aligner aligner) {
        RecordingBatch report;
        RunBatchAlignment({folder, aligner, dir.Path("program")}, report);
        return report;
    }

    testing::TempDir dir;
};

// Five names match the FASTA pattern. `notes.txt` does not match, and `sub.fas` is a folder. The
// expected lines show the list in case-insensitive order, with `B.fa` after `a.fas`.
TEST_F(AlignFormatRoutines, BatchAlignsEachFileOnceAndTriesFailuresAgain) {
    const std::string in = Folder("in", {"a.fas", "B.fa", "c d.fas", "notes.txt"});
    dir.Write("in/empty.fas", "");
    dir.Write("in/words.fasta", "not FASTA at all\n");
    // A directory whose name looks like a FASTA file is not counted among the five files.
    Folder("in/sub.fas");

    // The trailing slash does not reach the output name, which is still the input path plus
    // `_align_Mafft`.
    const RecordingBatch first = Batch(in + "/", Aligner::kMafft);
    const auto why = [](const std::string& file) { return "mafft wrote no result: " + file + " holds no sequence"; };
    EXPECT_EQ(first.lines, (TextArray{"a.fas    Aligned", "B.fa    Aligned", "c d.fas    Error! Space in Filename!",
                                      "empty.fas    Failed! " + why(in + "/empty.fas"), "words.fasta    Failed! " + why(in + "/words.fasta")}));
    EXPECT_EQ(first.progress.front(), "Aligning 1/5");
    EXPECT_EQ(first.LastProgress(), "Done!");
    EXPECT_EQ(first.statuses, TextArray{"Error:        3 of 5 files not aligned: c d.fas (a blank in the file name), "
                                        "empty.fas (" + why(in + "/empty.fas") + "), words.fasta (" + why(in + "/words.fasta") + ")"});
    // The conversion gets the output folder once, even though three files failed.
    EXPECT_EQ(first.handedOver, TextArray{in + "_align_Mafft"});
    EXPECT_EQ(testing::FolderEntries(in + "_align_Mafft"), (TextArray{"B.fa", "a.fas"}));  // nothing empty or partial
    // Aligning may add gaps but keeps the records; removing the gaps gives back the input records.
    EXPECT_EQ(testing::UngappedRecords(in + "_align_Mafft/a.fas"), testing::UngappedRecords(in + "/a.fas"));

    dir.Write("in/empty.fas", testing::kDnaFasta);  // mended
    // On a second run, a file that already has an output is passed without aligning it again. A
    // file that failed before, or was refused, is tried again, so the mended `empty.fas` now
    // aligns.
    EXPECT_EQ(Batch(in, Aligner::kMafft).lines,
              (TextArray{"a.fas    Aligned before. Pass!", "B.fa    Aligned before. Pass!",
                         "c d.fas    Error! Space in Filename!", "empty.fas    Aligned", "words.fasta    Failed! " + why(in + "/words.fasta")}));

    // A batch that aligned nothing leaves the conversion alone, and no empty
    // folder of its own; one that was there before stays.
    const std::string bad = Folder("bad", {"x.fas"}, "not FASTA at all\n");
    // Every listed file fails here, so the status adds that nothing is handed over.
    const RecordingBatch none = Batch(bad, Aligner::kMafft);
    EXPECT_EQ(none.statuses, TextArray{"Error:        1 of 1 files not aligned: x.fas (" + why(bad + "/x.fas") +
                                       "); nothing to hand to the format conversion"});
    EXPECT_TRUE(none.handedOver.empty());
    EXPECT_FALSE(fs::exists(bad + "_align_Mafft"));
    // An output folder that exists before a run that writes nothing is left in place.
    Folder("bad_align_Mafft");
    Batch(bad, Aligner::kMafft);
    EXPECT_TRUE(fs::is_directory(bad + "_align_Mafft"));
}

// A listed file that a FIFO replaces before its turn is refused with the
// reason (a tool would wait on it for good), and the batch goes on.
TEST_F(AlignFormatRoutines, AFileThatBecomesAFifoBeforeItsTurnIsRefusedAndTheBatchGoesOn) {
    const std::string in = Folder("in", {"a.fas", "b.fas", "c.fas"});
    const std::string b = in + "/b.fas";
    fs::create_directory(dir.Path("program/tools"));
    // The script runs once for each file. The `-p` test makes the swap happen only once, while
    // `a.fas` is aligned, so `b.fas` is already a FIFO when its turn comes.
    testing::WriteShellProgram(dir.Path("program/tools/muscle"),
                               "[ -p '" + b + "' ] || { rm '" + b + "' && mkfifo '" + b + "'; }\n" +
                                   testing::kHandBackTool);
    const RecordingBatch report = Batch(in, Aligner::kMuscle);
    const std::string why = "Cannot read " + b + ": not a regular file";
    EXPECT_EQ(report.lines, (TextArray{"a.fas    Aligned", "b.fas    Failed! " + why, "c.fas    Aligned"}));
    EXPECT_EQ(report.statuses, TextArray{"Error:        1 of 3 files not aligned: b.fas (" + why + ")"});
    EXPECT_EQ(report.handedOver, TextArray{in + "_align_Muscle"});
    // The file after the refused one is still aligned and written.
    EXPECT_EQ(testing::ReadBytes(in + "_align_Muscle/c.fas"), testing::kDnaFasta);
}

TEST_F(AlignFormatRoutines, MissingToolsAreNamedAfterTheOutputFolderIsMade) {
    const std::string in = Folder("in", {"x.fas"});
    const testing::ScopedPath noTools(Folder("empty"));
    const std::pair<Aligner, std::string> cases[] = {
        {Aligner::kMuscle, "Error:        There is no Muscle aligner available in folder 'tools'!"},
        {Aligner::kMafft, "Error:        There is no Mafft aligner available in folder 'tools'!"},
        {Aligner::kPrankCodon, "Error:        There is no Prank aligner available in folder 'tools'!"}};
    // Each aligner is tried in turn. Its status names the missing tool, and nothing is aligned,
    // shown as progress or handed over.
    for (const auto& [aligner, message] : cases) {
        const RecordingBatch report = Batch(in, aligner);
        EXPECT_EQ(report.statuses, TextArray{message});
        EXPECT_TRUE(report.progress.empty() && report.handedOver.empty());
    }
    // Each aligner's output folder was still created before its tool was found missing;
    // `in_align_PrankCodon` sits beside the Muscle and Mafft folders.
    EXPECT_EQ(testing::FolderEntries(dir.Root().string()),
              (TextArray{"empty", "in", "in_align_Mafft", "in_align_Muscle", "in_align_PrankCodon", "program"}));

    RecordingConversion conversion;
    // With all four formats checked, the conversion stops on the missing prank tool before it
    // makes any format folder.
    ConvertAlignmentFormats({in, {true, true, true, true}, dir.Path("program")}, conversion);
    EXPECT_EQ(conversion.statuses, TextArray{"Error:        There is no prank aligner available in folder 'tools'!"});
    EXPECT_FALSE(fs::exists(in + "_nexus"));
}

TEST_F(AlignFormatRoutines, BadFoldersEndTheBatchWithAReason) {
    // An empty folder name ends the run without any status.
    EXPECT_TRUE(Batch("", Aligner::kMuscle).statuses.empty());
    const std::string missing = dir.Path("missing");
    const std::string none = Folder("none", {"readme.txt"});
    const std::string blocked = Folder("blocked", {"x.fas"});
    // A plain file at the output path makes folder creation fail with the system's reason.
    dir.Write("blocked_align_Muscle", "a file where the output folder would go");
    const std::string linked = Folder("linked", {"x.fas"});
    // The output path is a symlink back to the input folder. The batch refuses it, and the input
    // folder keeps only its own file.
    fs::create_directory_symlink(linked, linked + "_align_Muscle");
    const std::pair<std::string, std::string> cases[] = {
        {missing, "Error:        Cannot read the folder " + missing + ": No such file or directory"},
        {none, "Error:        No FASTA files (*.fa*) in the folder " + none},
        {blocked, "Error:        Cannot create the folder " + blocked + "_align_Muscle: File exists"},
        {linked, "Error:        The output folder is the input folder; nothing written: " + linked + "_align_Muscle"}};
    for (const auto& [folder, message] : cases) EXPECT_EQ(Batch(folder, Aligner::kMuscle).statuses, TextArray{message});
    // A folder with no FASTA file ends before any output folder is made.
    EXPECT_FALSE(fs::exists(none + "_align_Muscle"));
    EXPECT_EQ(testing::FolderEntries(linked), TextArray{"x.fas"});

    if (::geteuid() == 0) return;  // the administrator writes into read-only folders
    // The output folder exists but is read-only, so creation passes and the first write is
    // refused.
    fs::permissions(Folder("blocked_align_Mafft"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Batch(blocked, Aligner::kMafft).statuses,
              TextArray{"Error:        Cannot write in the folder " + blocked + "_align_Mafft: Permission denied"});
}

// The flag order is phylipi, phylips, paml, nexus, as the outputs here show. Each checked format
// is run over all three files before the next format starts.
TEST_F(AlignFormatRoutines, ConversionConvertsEachFileIntoEachCheckedFormat) {
    const std::string in = Folder("aligned", {"a.fas", "b c.fas"}, ">a\nATG-CA\n>b\nATGGCA\n");
    dir.Write("aligned/words.fas", "not an alignment\n");
    RecordingConversion report;
    ConvertAlignmentFormats({in + "/", {true, false, true, true}, dir.Path("program")}, report);
    const std::string why = "prank exited with code 255: Input file format unrecognized. Only FASTA format supported. "
                            "Exiting.";
    EXPECT_EQ(report.lines, (TextArray{"a.fas => phylipi", "b c.fas => phylipi", "words.fas => phylipi    Failed! " + why,
                                       "a.fas => paml", "b c.fas => paml", "words.fas => paml    Failed! " + why,
                                       "a.fas => nexus", "b c.fas => nexus", "words.fas => nexus    Failed! " + why}));
    // Progress counts the files again from 1 for each format. That gives 3 formats × 3 files = 9
    // steps, then `Done!`.
    EXPECT_EQ(report.progress, (TextArray{"1/3", "2/3", "3/3", "1/3", "2/3", "3/3", "1/3", "2/3", "3/3", "Done!"}));
    EXPECT_EQ(report.statuses, TextArray{"Error:        3 of 9 conversions failed: words.fas => phylipi (" + why +
                                         "), words.fas => paml (" + why + "), words.fas => nexus (" + why + ")"});
    // Output names are the input name plus the format's extension (`.phy` for paml, `.nex` for
    // nexus). The failed file leaves no output.
    EXPECT_EQ(testing::FolderEntries(in + "_paml"), (TextArray{"a.fas.phy", "b c.fas.phy"}));  // a blank is passed whole
    EXPECT_EQ(testing::FolderEntries(in + "_nexus"), (TextArray{"a.fas.nex", "b c.fas.nex"}));
    EXPECT_FALSE(fs::exists(in + "_phylips"));

    RecordingConversion nothingChecked;
    // With no format checked, the run reports only its end and the completion message.
    ConvertAlignmentFormats({in, {}, dir.Path("program")}, nothingChecked);
    EXPECT_EQ(nothingChecked.progress, TextArray{"Done!"});
    EXPECT_EQ(nothingChecked.statuses, TextArray{"Info:    Format conversion completed!"});
}

}  // namespace
}  // namespace tulvarine
