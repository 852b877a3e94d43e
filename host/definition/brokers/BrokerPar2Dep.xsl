<?xml version="1.0" encoding="UTF-8"?>
<!-- One agent's record into the edits of the agent dialog. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <xsl:variable name="r" select="/*"/>
    <adapters>
      <adapter control="eName" text="{$r/name}"/>
      <adapter control="ePhones" text="{$r/phones}"/>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
