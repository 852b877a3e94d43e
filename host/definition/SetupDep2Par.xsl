<?xml version="1.0" encoding="UTF-8"?>
<!-- The controls of the settings dialog back into settings, by the section they are stored in. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:key name="a" match="adapter" use="@control"/>
  <xsl:template match="/">
    <params>
      <common-setup>
        <shared-path><xsl:value-of select="key('a', 'eSharedPath')/@text"/></shared-path>
        <print-fail-limit><xsl:value-of select="key('a', 'sePrintFailLimit')/@text"/></print-fail-limit>
        <print-warn-limit><xsl:value-of select="key('a', 'sePrintWarnLimit')/@text"/></print-warn-limit>
        <print-default-method><xsl:value-of select="key('a', 'cbPrintDefaultMethod')/@id"/></print-default-method>
        <confirm-on-exit><xsl:value-of select="key('a', 'chkConfirmOnExit')/@checked"/></confirm-on-exit>
        <show-user-memo><xsl:value-of select="key('a', 'chkShowUserMemo')/@checked"/></show-user-memo>
        <show-status-bar><xsl:value-of select="key('a', 'chkShowStatusBar')/@checked"/></show-status-bar>
        <use-tolvar-map><xsl:value-of select="key('a', 'chkUseTolVARMap')/@checked"/></use-tolvar-map>
        <hide-load-tabs><xsl:value-of select="key('a', 'chkHideLoadTabs')/@checked"/></hide-load-tabs>
      </common-setup>
    </params>
  </xsl:template>
</xsl:stylesheet>
